#pragma once
// The rate prompt of a won level, a component of its own beside GameOver on its object: "Do you like
// playing?" then, on yes, the invitation to rate the game. The level controller opens it at a win's
// end when it is due (flow/LevelFlowRules.h: ratePromptDue), instead of the end-of-level ad.
//
// The fields and controls keep the names the game's design gives them on GameOver
// (windowRateMeScreen, likeGame, rateGame, rateGameText, likeGameYes, likeGameNo, rateGameFun,
// playAudio); only their home moved.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace glimmer {

class RatePrompt : public engine::Component {
public:
    // Configured in the scene.
    engine::Ref<engine::GameObject> windowRateMeScreen, likeGame, rateGame;
    engine::Ref<engine::Text> rateGameText;
    engine::Ref<engine::AudioSource> buttonAudioSource;

    void Awake() override;  // the invitation's text

    /// Opens the prompt at its first question.
    void open();

    void likeGameYes();
    void likeGameNo();
    void rateGameFun();
    /// The click of the prompt's buttons, while sound is on.
    void playAudio();
};

}  // namespace glimmer
