#pragma once
// The win screen. When it opens it shows the score against the target, plays the earned stars one by
// one, and records the win in the level list: best score, stars (never fewer than before) and the next
// level unlocked, then the whole list goes to the level file. Its buttons restart, go on to the next
// level (level 1 after the last), go to the menu or share the game.
#include <array>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace glimmer {

/// The score shown at `step` of `steps` while it counts up to `score`: fast at first, easing in.
int countUpValue(int score, int step, int steps);

class WinUI : public engine::Component {
public:
    // Configured in the scene.
    engine::Prefab sound;  // the win sound
    engine::Ref<engine::Text> scoreText, targetText;
    std::array<engine::Ref<engine::GameObject>, 3> stars;  // the earned stars, shown one by one
    engine::Ref<engine::Component> camComponent;           // the board's touch input
    engine::Ref<engine::AudioSource> inGameAudio;
    std::array<std::shared_ptr<const engine::AudioClip>, 3> starSounds;  // shared with the level controller

    engine::Ref<engine::AudioSource> buttonClickAudio;  // the screen's own, taken when it opens
    int i = 0;                                          // stars shown so far

    void Start() override;
    void OnDisable() override;

    /// Starts showing stars while fewer than `star` are shown.
    void showStars(int star);
    engine::Routine countScoreUp(int score);
    /// Records the result of level `lv` in GlobalValues::Maps and writes the level file.
    void Save(int lv);

    void restartGameButton();
    void nextLevelGameButton();
    void mainMenuButton();
    void shareGameButton();

private:
    engine::Routine activeStars();
    /// The click-then-load routine. The first button that leaves wins: a second press while the click
    /// plays is ignored, so a double tap on next cannot advance two levels or record this result as the
    /// next level's.
    void leaveTo(const char* sceneName);
    bool leaving_ = false;
};

/// Opens the share sheet with the game's share texts: the name as title, the fixed subject and the
/// share text followed by the store link. Plays the click first when sound is on.
void shareTheGame(const engine::Ref<engine::AudioSource>& click);

}  // namespace glimmer
