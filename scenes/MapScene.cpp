/*
 * Builds two scenes: a paged level map made of world-space sprites with colliders, and a home
 * screen made of canvas buttons. buildMapScene first loads the level list and publishes it through
 * PlayerInfo and Data, because the page loop then reads each level's record from there to choose
 * its tile and lock state. The finished buttons are handed over twice: grouped by page to
 * selectMapMove, and as one flat list to MapNumberLayer. Both scenes create a
 * ButtonActionController, but the home buttons look up the live one through
 * ButtonActionController::Click at each press instead of keeping the one created here.
 */
#include "scenes/MapScene.h"

#include <string>
#include <vector>

#include "levels/grid/ButtonActionController.h"
#include "levels/grid/Data.h"
#include "levels/grid/MapInf.h"
#include "levels/grid/selectMapMove.h"
#include "levels/levelfile/LevelTable.h"
#include "levels/map/DataLoader.h"
#include "levels/map/LevelMapRules.h"
#include "levels/map/MapLabel.h"
#include "levels/map/MapNumberLayer.h"
#include "levels/player/PlayerInfo.h"
#include "menus/decorations/Backgrounds.h"
#include "menus/decorations/rotation.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "menus/screenfit/ScaleScreenScript.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scenes/PanelKit.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"

namespace glimmer {
namespace {

using engine::GameObject;
using engine::Vec2;

// The grid fills the height down to the page buttons: ten rows at a step of 1.3 put the last row's
// centre at 5.6 - 11.7 = -6.1 and its lower edge at -6.75, while the page buttons begin at -7.75 +
// 0.85 = -6.9. Another row would run into them.
constexpr int kColumns = 5, kRows = 10, kPerPage = kColumns * kRows;
// Equal to the row step used in buildMapScene, so tiles in a column meet edge to edge, while the
// column step of 1.6 leaves 0.3 between neighbours.
constexpr float kTile = 1.3f;
// The row of page and home buttons under the grid: its centre line and the buttons' size, world units.
constexpr float kPageButtonsY = -7.75f, kPageButtonSize = 1.7f;

// Sizes a sprite by its density instead of by the object's scale: 256 pixels over 1.3 units gives
// about 197 pixels per unit. pixelWidth has to match the image's real width, or the sprite comes
// out larger or smaller than worldWidth.
engine::Sprite worldSprite(const std::string& path, float worldWidth, float pixelWidth) {
    engine::SpriteDef def;
    def.pixelsPerUnit = pixelWidth / worldWidth;
    return engine::Sprite::load(path, def);
}

// The size given here sets only the collider; the drawn size is already fixed in the sprite, so
// callers pass the same number to worldSprite and to this. The collider covers 90% of it, for
// example 1.53 units for a button of 1.7.
GameObject& worldButton(engine::Scene& scene, std::string name, GameObject* parent,
                        const engine::Sprite& sprite, Vec2 at, float size) {
    GameObject& object = scene.create(std::move(name), parent);
    object.transform().setLocalPosition({at.x, at.y, 0});
    object.add<engine::SpriteRenderer>(sprite).sortingOrder = 2;
    object.add<engine::BoxCollider2D>(Vec2{size * 0.9f, size * 0.9f});
    return object;
}

// The sprite order is a contract by index: music on, music off, then sound off before sound on.
// The returned controller is the one made for this scene, which need not be the one that Click
// points to.
ButtonActionController& sceneButtons(engine::Scene& scene) {
    ButtonActionController& controller = scene.create("ButtonActionController").add<ButtonActionController>();
    controller.ButtonSprite = {
        engine::Sprite::load("ui/icon-music-on.svg"), engine::Sprite::load("ui/icon-music-off.svg"),
        engine::Sprite::load("ui/icon-sound-off.svg"), engine::Sprite::load("ui/icon-sound-on.svg")};
    // The controller that survives may come from a scene that gave it no looks: it takes this scene's.
    if (ButtonActionController* live = ButtonActionController::Click.get(); live && live != &controller)
        live->ButtonSprite = controller.ButtonSprite;
    return controller;
}

}  // namespace

void buildMapScene(engine::Scene& scene) {
    engine::Camera& cam = kit::camera(scene, engine::Color::hex(0x2a1650));
    prefabs::musicPlayer(scene);
    sceneButtons(scene);

    // One of four theme skies at random, stretched over the view.
    GameObject& background = scene.create("Background");
    background.transform().setLocalPosition({0, 0, 10});
    background.add<engine::SpriteRenderer>().sortingOrder = -10;
    Backgrounds& skies = background.add<Backgrounds>();
    for (int k = 0; k < 4; ++k)
        skies.backgroundSprites[static_cast<std::size_t>(k)] =
            engine::Sprite::load("themes/" + std::to_string(k) + "/background.svg");
    // The fitter needs both the background and the camera. keepAboveStrip is a distance below the
    // centre, so the sign of kPageButtonsY is turned: 7.75 + 0.85 = 8.6.
    auto& fitter = cam.gameObject().add<ScaleScreenScript>();
    fitter.backgroundImage = background;
    fitter.mainCam = cam;
    fitter.keepAboveStrip = -kPageButtonsY + kPageButtonSize / 2;  // the page and home buttons' bottom
    GameObject& glow = scene.create("TurningStar");
    glow.transform().setLocalPosition({0, 7.3f, 0});
    // Sorting order -5 puts the glow between the sky at -10 and the page marks and buttons, which
    // use 1 and more.
    auto& glowRenderer = glow.add<engine::SpriteRenderer>(worldSprite("ui/star-small.svg", 3.4f, 128));
    glowRenderer.color = {1, 1, 1, 0.35f};
    glowRenderer.sortingOrder = -5;
    glow.add<rotation>();  // 1 degree a second: a slow drift, not a spin

    // The level list the pages show: the grid's loader, as the paged map starts levels with it.
    LevelListLoad loaded = dataLoad(engine::dataFolder(), engineRandomRange());
    PlayerInfo::totalLevels = loaded.totalLevels;
    // Has to come before the page loop, which looks up its records in Data::maps. The list is
    // moved out of loaded, so loaded.maps must not be read after this.
    Data::maps = std::make_shared<MapList>(std::move(loaded.maps));

    GameObject& mover = scene.create("MapMove");
    panelkit::clickSource(mover);
    selectMapMove& pages = mover.add<selectMapMove>();
    // Index 0 is the locked tile and 1 to 4 are the open tiles with zero to three stars;
    // gridStarIndex's result is used directly as the index.
    const std::array<engine::Sprite, 5> tiles = {
        worldSprite("ui/grid-locked.svg", kTile, 256), worldSprite("ui/grid-0.svg", kTile, 256),
        worldSprite("ui/grid-1.svg", kTile, 256), worldSprite("ui/grid-2.svg", kTile, 256),
        worldSprite("ui/grid-3.svg", kTile, 256)};
    // Collects the buttons of every page in level order, including those on pages that start
    // hidden.
    std::vector<engine::Ref<GameObject>> numbered;
    for (int page = 0; page < selectMapMove::kPages; ++page) {
        GameObject& group = scene.create("Page" + std::to_string(page));
        for (int k = 0; k < kPerPage; ++k) {
            // Levels count from 1 and run on across pages: page 2, k 7 is level 2 * 50 + 7 + 1 =
            // 108. The same k gives column 2 and row 1, so that button stands at x 0, y 4.3.
            const int level = page * kPerPage + k + 1;
            const Map* record = findMap(*Data::maps, level);
            // A level without a record in the list still gets a button, shown as locked with no
            // stars, so each page keeps its full grid even when the list is short.
            const bool locked = !record || record->Locked;
            const int look = gridStarIndex(locked, record ? std::clamp(record->Stars, 0, 3) : 0);
            const Vec2 at{-3.2f + 1.6f * static_cast<float>(k % kColumns),
                          5.6f - 1.3f * static_cast<float>(k / kColumns)};
            GameObject& button = scene.create("xing" + std::to_string(level), &group);
            button.transform().setLocalPosition({at.x, at.y, 0});
            // At 1.17 units square the colliders leave a gap of 0.13 between rows and 0.43 between
            // columns, so one press can't hit two levels.
            button.add<engine::BoxCollider2D>(Vec2{kTile * 0.9f, kTile * 0.9f});
            // The max stops a negative look from turning into a huge index; it falls back to the
            // locked tile.
            scene.create("Face", &button)
                .add<engine::SpriteRenderer>(tiles[static_cast<std::size_t>(std::max(0, look))]);
            scene.create("Number", &button).add<MapLabel>().text = std::to_string(level);
            MapInf& info = button.add<MapInf>();
            info.Level = level;
            info.Locked = locked;
            numbered.push_back(button);
        }
        // Only the first page starts active; the rest are built in full but hidden until their
        // group is switched on.
        group.setActive(page == 0);
        pages.Group[static_cast<std::size_t>(page)] = group;
    }
    const engine::Sprite next = worldSprite("ui/icon-next.svg", kPageButtonSize, 256);
    worldButton(scene, "ButtonNext", nullptr, next, {3.0f, kPageButtonsY}, kPageButtonSize);
    // The previous-page button reuses the next arrow, mirrored.
    worldButton(scene, "ButtonReview", nullptr, next, {-3.0f, kPageButtonsY}, kPageButtonSize)
        .get<engine::SpriteRenderer>()
        ->flipX = true;
    GameObject& back =
        worldButton(scene, "back", nullptr, worldSprite("ui/icon-home.svg", kPageButtonSize, 256),
                    {0, kPageButtonsY}, kPageButtonSize);
    // The pressed look is a child of the back button, so its offset and scale are relative to it.
    // It is slightly smaller, lower and darker, sorts one step above the normal icon and starts
    // hidden.
    GameObject& pressed = scene.create("backPressed", &back);
    auto& pressedLook =
        pressed.add<engine::SpriteRenderer>(worldSprite("ui/icon-home.svg", kPageButtonSize, 256));
    pressedLook.color = {0.72f, 0.72f, 0.8f, 1};
    pressedLook.sortingOrder = 3;
    pressed.transform().setLocalPosition({0, -0.08f, 0});
    pressed.transform().setLocalScale({0.94f, 0.94f, 1});
    pressed.setActive(false);
    // Order matters here: the normal button first, the pressed look second.
    pages.BackButton = {back, pressed};
    pages.stickrsprite = {worldSprite("ui/star-empty.svg", 0.62f, 256),
                          worldSprite("ui/star-filled.svg", 0.62f, 256)};
    // One mark for each page, centred on x 0: with six pages they run from -2.25 to 2.25. All
    // start with the empty star, and stick holds them in page order.
    for (int k = 0; k < selectMapMove::kPages; ++k) {
        GameObject& mark = scene.create("Stick" + std::to_string(k));
        mark.transform().setLocalPosition({-2.25f + 0.9f * static_cast<float>(k), 6.95f, 0});
        auto& renderer = mark.add<engine::SpriteRenderer>(pages.stickrsprite[0]);
        renderer.sortingOrder = 1;
        pages.stick.push_back(renderer);
    }

    GameObject& canvas = kit::canvas(scene, "MapSceneCanvas", 2).gameObject();
    panelkit::brightLabel(canvas, "MapSceneTitle", "Classic Map", {0.5f, 1}, {0, -110}, {900, 120}, 84);
    GameObject& numbers = kit::canvas(scene, "MapSceneNumbers", 1).gameObject();
    MapNumberLayer& layer = numbers.add<MapNumberLayer>();
    layer.nodeSize = 1.25f;
    layer.openOffset = 0.14f;
    layer.lockedOffset = -0.3f;
    // The list is moved, so this must stay after the last use of numbered.
    layer.buttons = std::move(numbered);
}

void buildHomeScene(engine::Scene& scene) {
    using namespace panelkit;
    kit::camera(scene, engine::Color::hex(0x2a1650));
    prefabs::musicPlayer(scene);
    sceneButtons(scene);
    // The controller that lives at press time: after the menu has run, this scene's own copy has
    // removed itself in favour of the first one, which survives every load.
    auto live = [] { return ButtonActionController::Click.get(); };
    GameObject& canvas = kit::canvas(scene, "HomeCanvas").gameObject();
    kit::backgroundImage(canvas, "HomeBackground", "ui/title-background.svg");
    kit::image(canvas, "HomeEmblem", "ui/emblem.svg", {0.5f, 0.5f}, {0, 470}, {440, 440});
    brightLabel(canvas, "HomeTitle", "Glimmerdrop", {0.5f, 0.5f}, {0, 190}, {1000, 160}, 120);
    wideButton(
        canvas, "HomeMap", "green", "Classic Map", {0, -60},
        [live] {
            if (ButtonActionController* c = live()) c->SelectMap(1);
        },
        600);
    wideButton(
        canvas, "HomeQuickPlay", "orange", "Quick Play", {0, -270},
        [live] {
            if (ButtonActionController* c = live()) c->ArcadeScene(1);
        },
        600);
    GameObject& menuObject = node(canvas, "HomeMenu", {0.5f, 0.5f}, {0, -480}, {600, 200});
    clickSource(menuObject);
    // A component with no behaviour of its own: it exists to own the coroutine that loads the
    // menu. The listener holds it through a Ref, so a press after it is gone does nothing.
    struct Leave : engine::Component {};
    Leave& leave = menuObject.add<Leave>();
    engine::Ref<Leave> leaveRef = leave;
    wideButton(
        menuObject, "HomeMainMenu", "blue", "Main Menu", {0, 0},
        [leaveRef] {
            if (Leave* l = leaveRef.get()) l->StartCoroutine(LoadLevelWithoutClick("welcome"));
        },
        600);
    // Created with an empty listener because the real one needs the button's own object, which
    // exists only after this call.
    engine::Button& music = iconButton(canvas, "BMusic", "music-on", {-110, -700}, 160, [] {});
    engine::Ref<GameObject> musicObject = music.gameObject();
    music.addListener([live, musicObject] {
        if (ButtonActionController* c = live()) c->BMusic(musicObject);
    });
    // The starting icon follows the stored setting: 1 shows sound on, while any other value, or no
    // stored value, shows sound off.
    engine::Button& sound =
        iconButton(canvas, "BSound", engine::preferences().getInt("SOUND", 0) == 1 ? "sound-on" : "sound-off",
                   {110, -700}, 160, [] {});
    // Relies on the icon's Image sitting on the same object as the Button; BSound receives that
    // image.
    engine::Ref<engine::Image> soundImage = sound.gameObject().get<engine::Image>();
    sound.addListener([live, soundImage] {
        if (ButtonActionController* c = live()) c->BSound(soundImage);
    });
}

}  // namespace glimmer
