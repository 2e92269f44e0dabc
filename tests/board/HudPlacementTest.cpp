// The HUD's pause and sound buttons keep to the game column on every window shape, mirrored about it:
// in a landscape window they stand over the board's corners, not at the window's edges.
#include "platform/ui/UIRect.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

TEST_F(BoardTest, PauseAndSoundButtonsStayWithTheGameColumnOnEveryWindowShape) {
    struct Case {
        int width, height;
    };
    for (Case c : {Case{540, 960}, {540, 1200}, {720, 960}, {1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine_.reset();
        engine::EngineConfig config = testsupport::quietConfig();
        config.width = c.width;
        config.height = c.height;
        engine_ = engine::createEngine(config);
        registerScenes(*engine_);
        play(levelRecord(), 2);
        engine::GameObject* sound = eng().activeScene().find("SoundOn");
        engine::GameObject* pause = eng().activeScene().find("pause");
        ASSERT_TRUE(sound && pause);
        const engine::Rect soundRect = sound->get<engine::UIRect>()->screenRect();
        const float soundX = soundRect.x + soundRect.w / 2;
        const float pauseX = engine::Camera::main()->worldToScreen(pause->transform().position()).x;
        const float middle = c.width / 2.0f;
        EXPECT_NEAR(soundX - middle, middle - pauseX, 3.0f);  // mirrored about the column's middle
        // Both within the board's width (the frame is as wide as the column, less a margin).
        const auto* board = eng().activeScene().findObjectOfType<fruitSpawn>();
        ASSERT_TRUE(board && board->boardClip);
        const float left = engine::Camera::main()->worldToScreen({board->boardClip->x, 0, 0}).x;
        const float right =
            engine::Camera::main()->worldToScreen({board->boardClip->x + board->boardClip->w, 0, 0}).x;
        const float margin = (right - left) * 0.08f;
        EXPECT_GT(pauseX, left - margin);
        EXPECT_LT(soundX, right + margin);
    }
}
