#pragma once
// touchSceen: the level's touch input. While the finger is held it grows and shrinks the chain in
// GlobalValues::FruitSelect, drawing a line between every two linked pieces; when the finger lifts, or
// the drag is broken off, it hands the chain to the clearing step. It also owns the pause entry points
// (the object named "pause" and the back key), the in-level sound buttons and the click sound.
//
// A finger may cross several cells within one frame. The linking rules are therefore applied to every
// place the finger passed since the last frame: each pointer event of the frame, in order, and between
// two events the points of the straight path at a step of `pathStep`, kept below half a cell so no piece
// on the way is skipped. The back key pauses from play; resuming by the back key is the pause screen's.
#include <array>
#include <memory>
#include <vector>

#include "board/BoardLinks.h"
#include "board/SceneTemplate.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace glimmer {

class fruitSpawn;

class touchSceen : public engine::Component {
public:
    using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

    bool isHold = false;
    bool start = false;
    engine::Ref<engine::GameObject> ObjStart;
    int typeF = -1;
    bool ms = false;
    int currItem = 0;
    Clips selectItemSoundFiles;
    Clips clearItemSoundFiles;
    SceneTemplate lines;
    std::array<SceneTemplate, 2> bonusScoreEffect;
    std::vector<SceneTemplate> soundeff;  // [1] chain sound object, [2] thaw sound object
    engine::Ref<engine::GameObject> PauseUI;
    engine::Ref<engine::AudioSource> buttonClickAudio;
    std::array<engine::Ref<engine::GameObject>, 2> soundButton;
    /// Step along the finger's path between two pointer events, in world units; 0 follows the events
    /// only. Configured by the scene: below half the distance between two neighbouring pieces.
    float pathStep = 0;
    /// The board whose pieces it links: only a place inside its frame takes a piece. Set by the scene.
    engine::Ref<fruitSpawn> board;
    /// The level controller and the ad layer, as far as the pause entry needs them. Set by the scene.
    LevelControllerLink level;
    AdBreakLink ads;

    void Awake() override;
    void Start() override;
    void Update() override;

    void checkTouch(engine::Vec2 pos);
    void checkPause(engine::Vec2 pos);
    static bool distanceCheck(const engine::GameObject* obj, const engine::GameObject& selected);
    static float rotationz(const engine::GameObject& obj, const engine::GameObject& selected);
    void LineSpawn(engine::GameObject& obj1, engine::GameObject& obj2);

    void pauseButton();
    void SoundOnButton();
    void SoundOffButton();
    void playButtonAudio();
    engine::Routine PlayAudioClipAndPause();
    engine::Routine PlayAudioClipAndResume();

private:
    /// The piece under a screen point, or nullptr.
    engine::GameObject* pieceAt(engine::Vec2 pos) const;
    void handOver();
    /// Applies checkTouch along the straight path from the last followed place to `to`, at the path
    /// step, while the drag holds.
    void followPath(engine::Vec2 to);
    /// The path step in screen pixels (0: none).
    float pathStepPixels() const;
    /// Whether the pause control may open the pause screen now: not once the level's end is due.
    static bool mayPause(const LevelControllerLink& level);
    engine::Ref<engine::AudioSource> audio_;
    engine::Vec2 lastPoint_;         // where the finger was last followed, screen pixels
    bool soundedThisFrame_ = false;  // one select sound a frame, however many pieces a swipe crosses
};

}  // namespace glimmer
