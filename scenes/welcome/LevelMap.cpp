// The level map: world scenery and buttons, the scroll view that drives its camera, the numbers.
#include "levels/map/CameraMovement.h"
#include "levels/map/DataLoader.h"
#include "levels/map/MapLabel.h"
#include "levels/map/MapNumberLayer.h"
#include "levels/map/MapPressRelay.h"
#include "levels/map/MapUI.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "menus/screenfit/MultiResolution.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"
#include "scenes/WelcomeScene.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer::welcome {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace panelkit;

namespace {

// The scroll range of the map's scroll view, in reference units: the camera's travel at 200 reference
// units a world unit, so that the map follows the finger.
constexpr float kMapScrollRange = 84 * 200;

constexpr float kNodeSize = 0.86f;  // world size of a button's face
constexpr float kStarSize = 0.3f;

engine::Sprite worldSprite(const std::string& path, float worldWidth, float pixelWidth) {
    engine::SpriteDef def;
    def.pixelsPerUnit = pixelWidth / worldWidth;
    return engine::Sprite::load(path, def);
}

// One level map button: child 0 the face, 1 the number, 2..4 the stars; a collider on the root.
GameObject& mapButton(engine::Scene& scene) {
    GameObject& root = scene.create("MapButton");
    GameObject& face = scene.create("Face", &root);
    face.add<engine::SpriteRenderer>().sortingOrder = 2;
    scene.create("Number", &root).add<MapLabel>();
    const Vec2 starAt[3] = {{-0.3f, -0.4f}, {0, -0.46f}, {0.3f, -0.4f}};
    for (int k = 0; k < 3; ++k) {
        GameObject& star = scene.create("Star" + std::to_string(k + 1), &root);
        star.transform().setLocalPosition({starAt[k].x, starAt[k].y, 0});
        star.transform().setLocalEulerAngles({0, 0, (1 - k) * 14.0f});
        star.add<engine::SpriteRenderer>().sortingOrder = 3;
    }
    root.add<engine::BoxCollider2D>(Vec2{kNodeSize, kNodeSize}, Vec2{0, 0.03f});
    root.add<MapUI>();
    return root;
}

}  // namespace

// The level map: world scenery and buttons under mapParent, the scroll view that drives the camera, and
// the layer with the numbers. Hidden until the level view opens; the loader builds the buttons then.
GameObject& buildLevelMap(engine::Scene& scene, WelcomeUI& menu, CameraMovement& camera) {
    GameObject& levels = scene.create("levelsScreen");
    GameObject& mapParent = scene.create("MapWorld", &levels);
    mapParent.add<MultiResolution>();
    for (int k = 0; k < kMapSegments; ++k) {
        GameObject& segment = scene.create("MapScenery" + std::to_string(k), &mapParent);
        segment.transform().setLocalPosition({0, -9.6f * static_cast<float>(k), 0});
        segment.transform().setLocalScale(
            {1, 1.004f, 1});  // a hair of overlap, so no seam shows between them
        const engine::Sprite art = worldSprite("map/segment-" + std::to_string(k) + ".svg", 8, 1600);
        auto& renderer = segment.add<engine::SpriteRenderer>(art);
        renderer.sortingOrder = -10;
        // In a wide window the scenery goes on beside the column, mirrored so that it meets itself
        // without a seam, and a little darker so the column stays where the play is. Off screen in a
        // portrait window, where nothing draws them.
        for (int side : {-2, -1, 1, 2}) {
            GameObject& beside = scene.create("MapSceneryBeside", &segment);
            beside.transform().setLocalPosition({8.0f * static_cast<float>(side), 0, 0});
            auto& r = beside.add<engine::SpriteRenderer>(art);
            r.sortingOrder = -11;
            r.flipX = side % 2 != 0;
            r.color = {0.86f, 0.84f, 0.9f, 1};
        }
    }

    DataLoader& loader = scene.create("DataLoader", &levels).add<DataLoader>();
    loader.mapStartPosition = {kMapStartX, kMapStartY};
    loader.padding = {kMapPaddingX, kMapPaddingY};
    loader.itemsInRow = 4;
    loader.map = mapButton;
    loader.mapParent = mapParent;
    loader.MapSprite = {worldSprite("ui/map-node-locked.svg", kNodeSize, 256),
                        worldSprite("ui/map-node-open.svg", kNodeSize, 256),
                        worldSprite("ui/map-node-done.svg", kNodeSize, 256),
                        worldSprite("ui/star-filled.svg", kStarSize, 256),
                        worldSprite("ui/star-empty.svg", kStarSize, 256)};

    GameObject& mapCanvas = kit::canvas(scene, "MapCanvas", 1).gameObject();
    mapCanvas.setParent(&levels, false);
    GameObject& view = stretched(mapCanvas, "MapScroll");
    view.add<engine::Image>().color = Color::clear();
    view.add<MapPressRelay>();
    auto& scroll = view.add<engine::ScrollRect>();
    GameObject& content = scene.create("MapContent", &view);
    auto& contentRect = content.add<engine::UIRect>();
    contentRect.stretch();
    contentRect.sizeDelta = {0, kMapScrollRange};
    scroll.content = contentRect;
    scroll.decelerationRate = 0.2f;
    engine::Ref<CameraMovement> cameraRef = camera;
    scroll.onValueChanged.push_back([cameraRef](Vec2) {
        if (CameraMovement* c = cameraRef.get()) c->CameraPosUpdate();
    });
    camera.container = contentRect;
    camera.containerHeight = kMapScrollRange;
    camera.containerStartYPos = kMapScrollRange / 2;
    camera.distance = 84;

    // Made after the scroll view, so its Update follows the camera's move in the same frame.
    GameObject& numbers = kit::canvas(scene, "MapNumbers", 2).gameObject();
    numbers.setParent(&levels, false);
    numbers.add<MapNumberLayer>().nodeSize = kNodeSize;

    levels.setActive(false);
    menu.levelsScreen = levels;
    return mapParent;
}

}  // namespace glimmer::welcome
