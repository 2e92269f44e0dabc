#include "scenes/PlayScene.h"

#include <algorithm>

#include "ads/AdCalls.h"
#include "board/BoardJuice.h"
#include "board/ChainPreviewLabel.h"
#include "board/GlobalValues.h"
#include "board/HudColumnFit.h"
#include "board/NumberShow.h"
#include "board/Twinkles.h"
#include "board/fruitSpawn.h"
#include "board/touchSceen.h"
#include "flow/GameOver.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "scenes/LevelFlowPanels.h"
#include "scenes/PlayPrefabs.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"

namespace glimmer {

namespace {

constexpr int kThemes = 5;
// The board frame around the 7 x 7 pieces, in the board parent's units: pieces rest from the floor at 0
// up to 4.48, columns reach from -2.34 to 2.36.
constexpr float kFrameSize = 5.3f;
constexpr engine::Vec2 kFrameCentre{0.01f, 2.13f};
constexpr float kBoardCentreY = -0.9f;  // world height of the frame's centre, under the HUD
// The effects' sizes, of the board's scale: a link line's step, a power's burst across, an idle sparkle
// across.
constexpr float kLineStep = 0.67f, kPowerBurstSize = 2.2f, kSparkleSize = 0.34f;
// The opening inside the frame art (52 to 948 across, 52 to 942 down, of 1000), in the frame's units:
// pieces are drawn only in here and enter from its top edge.
constexpr float kOpeningLeft = (0.052f - 0.5f) * kFrameSize, kOpeningRight = (0.948f - 0.5f) * kFrameSize;
constexpr float kOpeningTop = (0.5f - 0.052f) * kFrameSize, kOpeningBottom = (0.5f - 0.942f) * kFrameSize;

std::vector<fruitSpawn::themes> themeArt() {
    std::vector<fruitSpawn::themes> all;
    engine::SpriteDef piece;
    piece.pixelsPerUnit = 256.0f / 0.76f;
    engine::SpriteDef frame;
    frame.pixelsPerUnit = 1000.0f / kFrameSize;
    for (int t = 0; t < kThemes; ++t) {
        const std::string dir = "themes/" + std::to_string(t) + "/";
        fruitSpawn::themes theme;
        for (int c = 1; c <= 7; ++c) {
            theme.themeSpriteShadow.push_back(
                engine::Sprite::load(dir + "piece-" + std::to_string(c) + ".svg", piece));
            // Theme 3 ships a single neutral outline, so the board falls back to its piece sprites.
            const int outlines = t == 3 ? 1 : 7;
            if (c <= outlines)
                theme.themeSpriteStroke.push_back(
                    engine::Sprite::load(dir + "outline-" + std::to_string(c) + ".svg", piece));
        }
        theme.themeBackground = engine::Sprite::load(dir + "background.svg");
        theme.themeForeground = engine::Sprite::load(dir + "board.svg", frame);
        all.push_back(std::move(theme));
    }
    return all;
}

engine::Text& hudLabel(engine::GameObject& canvas, std::string name, engine::Vec2 position, float width) {
    engine::Image& plate =
        kit::image(canvas, name + "Plate", "ui/toast.svg", {0.5f, 1}, position, {width, 190});
    plate.preserveAspect = false;
    plate.still = true;
    engine::Text& t =
        kit::label(canvas, std::move(name), "", {0.5f, 1}, position + engine::Vec2{0, 4}, {width, 170}, 50);
    t.color = engine::Color::hex(0xfff6d8);
    t.outlineWidth = 3;
    t.outlineColor = engine::Color::hex(0x3a1670);
    t.wrap = false;
    return t;
}

engine::Button& iconButton(engine::GameObject& canvas, std::string name, const char* sprite,
                           engine::Vec2 anchor, engine::Vec2 position) {
    engine::Image& img = kit::image(canvas, std::move(name), sprite, anchor, position, {150, 150});
    img.raycastTarget = true;
    return img.gameObject().add<engine::Button>();
}

}  // namespace

float boardScaleFor(float aspect) {
    const float worldWidth = 2 * kit::kCameraSize * aspect;
    return std::min(1.9f, worldWidth * 0.97f / kFrameSize);
}

void buildPlayScene(engine::Scene& scene) {
    engine::SoundBank& bank = engine::SoundBank::game();
    engine::Camera& camera = kit::camera(scene, engine::Color::hex(0x120a2a));
    const float aspect = camera.aspect();
    prefabs::musicPlayer(scene);

    // First: its start-up reset must run before anything that lets touches in.
    scene.create("GlobalValues").add<GlobalValues>();

    // Background, cover-fitted to the screen (uniformly: the art is cropped, never stretched).
    const float s = boardScaleFor(aspect);
    const float screenW = static_cast<float>(engine::Screen::width());
    const float screenH = static_cast<float>(engine::Screen::height());
    const float boardWidth = kFrameSize * s / 0.97f;  // the frame and its margin
    const HudCorners corners = hudCorners({screenW, screenH}, kit::kCameraSize, boardWidth);
    engine::GameObject& background = scene.create("Background");
    background.transform().setLocalPosition({0, 0, 5});
    background.transform().setLocalScale({corners.backgroundCover, corners.backgroundCover, 1});
    auto& backgroundRenderer = background.add<engine::SpriteRenderer>();
    backgroundRenderer.sortingOrder = -100;
    backgroundRenderer.still = true;

    // The board parent: columns and heights of the board are in its local units.
    engine::GameObject& board = scene.create("screenscale");
    board.transform().setLocalPosition({0, kBoardCentreY - kFrameCentre.y * s, 0});
    board.transform().setLocalScale({s, s, 1});
    engine::GameObject& frame = scene.create("Foreground", &board);
    frame.transform().setLocalPosition({kFrameCentre.x, kFrameCentre.y, 1});
    auto& frameRenderer = frame.add<engine::SpriteRenderer>();
    frameRenderer.sortingOrder = -50;
    frameRenderer.still = true;
    engine::GameObject& floor = scene.create("root", &board);
    floor.transform().setLocalPosition({0, -0.5f, 0});
    floor.add<engine::BoxCollider2D>(engine::Vec2{6, 1});

    engine::GameObject& builder = scene.create("FruitSpawn");
    fruitSpawn& spawn = builder.add<fruitSpawn>();
    spawn.themeData = themeArt();
    spawn.gameBackground = backgroundRenderer;
    spawn.gameForeground = frameRenderer;
    spawn.fruits = prefabs::piece();
    spawn.screenscale = board;
    const engine::Vec3 boardAt = board.transform().localPosition();
    spawn.boardClip = engine::Rect{boardAt.x + (kFrameCentre.x + kOpeningLeft) * s,
                                   boardAt.y + (kFrameCentre.y + kOpeningBottom) * s,
                                   (kOpeningRight - kOpeningLeft) * s, (kOpeningTop - kOpeningBottom) * s};

    // The pause button is a world object: the touch input finds it by name under the finger. A trigger,
    // so that pieces falling in from above pass through it.
    // It sits where the HUD would put an icon button: 105 reference pixels in from the top-left corner,
    // 150 across, so it matches the sound button on every screen shape.
    const float refToWorld = corners.refToWorld;
    engine::GameObject& pause = scene.create("pause");
    pause.transform().setLocalPosition({corners.pause.x, corners.pause.y, -2});
    engine::SpriteDef iconDef;
    iconDef.pixelsPerUnit = 256.0f / (150 * refToWorld * 256.0f / 236.0f);
    pause.add<engine::SpriteRenderer>(engine::Sprite::load("ui/icon-pause.svg", iconDef)).sortingOrder = 30;
    pause.add<engine::CircleCollider2D>(70 * refToWorld).setTrigger(true);

    // Heads-up display.
    engine::GameObject& hud = kit::canvas(scene, "HUD").gameObject();
    engine::Text& levelText = hudLabel(hud, "LevelText", {-300, -280}, 300);
    engine::Text& targetText = hudLabel(hud, "TargetText", {0, -280}, 300);
    engine::Text& scoreText = hudLabel(hud, "ScoreText", {300, -280}, 300);
    levelText.still = targetText.still = true;  // set once as the level starts
    auto& numbers = hud.add<NumberShow>();
    numbers.levelText = levelText;
    numbers.targetText = targetText;
    numbers.scoreText = scoreText;

    engine::GameObject& input = scene.create("touchSceen");
    auto& touch = input.add<touchSceen>();
    touch.board = spawn;
    input.add<engine::AudioSource>().setVolume(0.8f);
    for (int i = 1; i <= 6; ++i)
        touch.selectItemSoundFiles.push_back(bank.clip("select-" + std::to_string(i)));
    for (int i = 2; i <= 7; ++i) touch.clearItemSoundFiles.push_back(bank.clip("chain-" + std::to_string(i)));
    touch.lines = prefabs::line(kLineStep * s);
    // Neighbouring pieces stand at least 0.64 apart; a quarter of a unit is well under half of that.
    touch.pathStep = 0.25f * s;
    const float bonusScale = 0.85f * s / 1.9f;
    touch.bonusScoreEffect = prefabs::bonusPopups({0, kBoardCentreY + 0.6f, -3}, bonusScale);
    touch.soundeff = {SceneTemplate{}, prefabs::soundObject("chain-3"), prefabs::soundObject("thaw")};
    auto& click = input.add<engine::AudioSource>();
    click.setClip(bank.clip("click"));
    touch.buttonClickAudio = click;

    const engine::Vec2 soundAt{corners.soundX, -100};
    engine::Button& soundOn = iconButton(hud, "SoundOn", "ui/icon-sound-on.svg", {0.5f, 1}, soundAt);
    engine::Button& soundOff = iconButton(hud, "SoundOff", "ui/icon-sound-off.svg", {0.5f, 1}, soundAt);
    soundOn.addListener([&touch] {
        touch.playButtonAudio();
        touch.SoundOnButton();
    });
    soundOff.addListener([&touch] {
        touch.SoundOffButton();
        touch.playButtonAudio();
    });
    touch.soundButton = {soundOn.gameObject(), soundOff.gameObject()};

    // What letting go now would give, beside the chain's last piece while it is drawn.
    engine::Text& preview = kit::label(hud, "ChainPreview", "", {0, 0}, {0, 0}, {760, 96}, 50);
    preview.color = engine::Color::hex(0xfff6d8);
    preview.outlineWidth = 4;
    preview.outlineColor = engine::Color::hex(0x3a1670);
    preview.wrap = false;
    preview.gameObject().setActive(false);
    hud.add<ChainPreviewLabel>().label = preview.gameObject();

    // Juice that changes no rule: bursts, a flash and a small shake for powers and long chains, a line
    // to the finger, and idle twinkles over the pieces.
    engine::GameObject& flashObject = scene.create("Flash", &hud);
    flashObject.add<engine::UIRect>().stretch();
    engine::Image& flash = flashObject.add<engine::Image>();
    flash.color = {1, 1, 0.94f, 0};
    flash.raycastTarget = false;
    BoardJuice& juice = scene.create("BoardJuice").add<BoardJuice>();
    juice.camera = camera;
    juice.burst = prefabs::powerBurst(kPowerBurstSize * s);
    juice.flash = flash;
    juice.fingerLine = prefabs::fingerLine(scene, 0.22f * s);
    Twinkles& twinkles = juice.gameObject().add<Twinkles>();
    for (int k = 0; k < 3; ++k) twinkles.sparkles.push_back(prefabs::boardSparkle(scene, kSparkleSize * s));
    twinkles.area = *spawn.boardClip;
    twinkles.seed = 2027;
    // What these show as the level plays is made while the player looks at the board, not as it shows.
    auto& ahead = juice.gameObject().add<engine::ArtAhead>();
    ahead.art = prefabs::effectArt(s, kLineStep * s, kPowerBurstSize * s, bonusScale, kSparkleSize * s,
                                   twinkles.scalesShown(), frameRenderer);
    ahead.texts = prefabs::effectTexts();

    // A resize during the level moves the corner buttons with the column and keeps the board in view.
    HudColumnFit& fit = hud.add<HudColumnFit>();
    fit.camera = camera;
    fit.soundOn = soundOn.gameObject().get<engine::UIRect>();
    fit.soundOff = soundOff.gameObject().get<engine::UIRect>();
    fit.pause = pause;
    fit.background = background;
    fit.baseCameraSize = kit::kCameraSize;
    fit.boardWidth = boardWidth;
    fit.builtRefToWorld = refToWorld;

    // Last: the level controller starts after the play state has been reset.
    LevelFlowHooks hooks;
    hooks.touchInput = touch;
    const LevelFlowPanels flow = buildLevelFlow(scene, hooks);
    touch.PauseUI = flow.pauseScreen;
    touch.level.levelEnded = [controller = flow.controller] {
        const GameOver* c = controller.get();
        return c && c->gameover;
    };
    touch.ads.pauseBreak = adcalls::watchSkipableVideoAd;
}

}  // namespace glimmer
