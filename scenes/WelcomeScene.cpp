#include "scenes/WelcomeScene.h"

#include <algorithm>

#include "levels/grid/ButtonActionController.h"
#include "levels/map/CameraMovement.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "menus/screenfit/ScaleScreenScript.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "rewards/SpinWheel.h"
#include "scenes/AdPrefabs.h"
#include "scenes/GiftPanel.h"
#include "scenes/PanelKit.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer {
namespace {

using engine::Color;
using engine::GameObject;
using panelkit::clickSource;

constexpr Color kSky = Color::hex(0x7ec8f0);

}  // namespace

void buildWelcomeScene(engine::Scene& scene) {
    engine::Camera& cam = kit::camera(scene, kSky);
    // Tall phones get a taller view, so that the four buttons of a row and their stars keep their margin.
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(1, engine::Screen::height()));
    cam.orthographicSize = std::max(kMapCameraSize, kMapMinViewWidth / 2 / std::max(aspect, 0.1f));
    CameraMovement& camera = cam.gameObject().add<CameraMovement>();
    // The sky behind the map travels with the camera; the fitter stretches it over the view.
    GameObject& sky = scene.create("levelbackground", &cam.gameObject());
    sky.transform().setLocalPosition({0, 0, 10});
    auto& skyRenderer = sky.add<engine::SpriteRenderer>(engine::Sprite::load("ui/map-sky.svg"));
    skyRenderer.sortingOrder = -100;
    skyRenderer.still = true;  // it keeps its place on screen as the map scrolls
    auto& fitter = cam.gameObject().add<ScaleScreenScript>();
    fitter.backgroundImage = sky;
    fitter.mainCam = cam;
    sky.setActive(false);

    prefabs::musicPlayer(scene);         // a second player: it removes itself, the splash's one plays on
    prefabs::makePromotionFeeds(scene);  // a no-op after the splash made them

    scene.create("ButtonActionController").add<ButtonActionController>();  // the way to the paged map

    GameObject& menuObject = scene.create("WelcomeUI");
    camera.buttonClickAudio = clickSource(menuObject);
    WelcomeUI& menu = menuObject.add<WelcomeUI>();
    menu.GUIAdvertManager = prefabs::gameManagerTemplate;  // made at the menu's creation, once per run
    menu.levelbackground = sky;

    GameObject& mapParent = welcome::buildLevelMap(scene, menu, camera);

    GameObject& canvas = kit::canvas(scene, "MenuCanvas", 5).gameObject();
    welcome::buildMainMenu(canvas, menu);
    welcome::buildThemeList(canvas, menu);
    welcome::buildLevelSelection(canvas, menu, mapParent);
    welcome::buildPopup(canvas, camera);
    GiftPanel gift = buildGiftPanel(canvas, menu, menu.mainMenuScreen->findChild("giftMenuFun/notifyImage"));
    menu.spinWheelScreen = *gift.screen;
    menu.spinWheel = gift.wheel;
    welcome::buildThemePreLoading(canvas, menu);
    welcome::buildLoadingScreen(canvas, menu);
    welcome::buildQuitWindow(canvas, menu);
}

}  // namespace glimmer
