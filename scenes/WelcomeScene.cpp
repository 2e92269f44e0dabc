#include "scenes/WelcomeScene.h"

#include <algorithm>
#include <string>

#include "ads/GDPR_Settings.h"
#include "ads/promo/KorrantAdvertisementThemesPlugin.h"
#include "levels/grid/Data.h"
#include "levels/grid/MapInf.h"
#include "levels/map/CameraMovement.h"
#include "levels/map/DataLoader.h"
#include "levels/map/MapLabel.h"
#include "levels/map/MapNumberLayer.h"
#include "levels/map/MapPressRelay.h"
#include "levels/map/MapUI.h"
#include "menus/mainmenu/ListLayout.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "menus/mainmenu/simpleRotation.h"
#include "menus/sceneflow/ButtonActionController.h"
#include "menus/screenfit/MultiResolution.h"
#include "menus/screenfit/ScaleScreenScript.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ScrollRect.h"
#include "rewards/SpinWheel.h"
#include "rewards/ThemeSelectionButton.h"
#include "rewards/ThemeSelectionScript.h"
#include "scenes/AdPrefabs.h"
#include "scenes/GiftPanel.h"
#include "scenes/PanelKit.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"

namespace glimmer {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace panelkit;

constexpr Color kSky = Color::hex(0x7ec8f0);
// The scroll range of the map's scroll view, in reference units: the camera's travel at 200 reference
// units a world unit, so that the map follows the finger.
constexpr float kMapScrollRange = 84 * 200;
constexpr float kNodeSize = 0.86f;  // world size of a button's face
constexpr float kStarSize = 0.3f;

const char* const kThemeNames[] = {"Candy Glow", "Frosty Night", "Jungle Fun", "Ocean Bubbles",
                                   "Sunset Gold"};

engine::Sprite worldSprite(const std::string& path, float worldWidth, float pixelWidth) {
    engine::SpriteDef def;
    def.pixelsPerUnit = pixelWidth / worldWidth;
    return engine::Sprite::load(path, def);
}

// The title art of the menu and the loading panel.
void titleArt(GameObject& root, float emblemY, float emblemSize) {
    kit::fullImage(root, root.name() + "Background", "ui/title-background.svg");
    engine::Image& emblem = kit::image(root, root.name() + "Emblem", "ui/emblem.svg", {0.5f, 0.5f},
                                       {0, emblemY}, {emblemSize, emblemSize});
    (void)emblem;
    brightLabel(root, root.name() + "Title", "Glimmerdrop", {0.5f, 0.5f}, {0, emblemY - emblemSize * 0.62f},
                {1000, 180}, 132);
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

// One level grid button: the tile shows the stars; the number is one of two labels.
GameObject& gridButton(engine::Scene& scene) {
    GameObject& root = scene.create("GridButton");
    root.add<engine::UIRect>();
    auto& face = root.add<engine::Image>(engine::Sprite::load("ui/grid-locked.svg"));
    face.preserveAspect = true;
    auto& button = root.add<engine::Button>();
    button.targetGraphic = face;
    MapInf& info = root.add<MapInf>();
    info.buttonClickAudio = clickSource(root);
    engine::Text& open = kit::label(root, "levelText", "", {0.5f, 0.5f}, {0, 22}, {200, 110}, 76);
    open.outlineWidth = 5;
    open.outlineColor = Color::hex(0x0c3478);
    engine::Text& locked = kit::label(root, "levelTextLocked", "", {0.5f, 0.5f}, {0, -62}, {200, 60}, 40);
    locked.color = Color::hex(0x6a6488);
    info.levelText = open;
    info.levelTextLocked = locked;
    engine::Ref<MapInf> ref = info;
    button.addListener(call(ref, &MapInf::selectLevel));
    return root;
}

// One theme button: picture in its frame on the left; name, countdown or unlock offer on the right.
GameObject& themeButton(engine::Scene& scene) {
    GameObject& root = scene.create("ThemeButton");
    root.add<engine::UIRect>();
    auto& back = root.add<engine::Image>(engine::Sprite::load("ui/theme-row.svg"));
    auto& button = root.add<engine::Button>();
    button.targetGraphic = back;
    ThemeSelectionButton& theme = root.add<ThemeSelectionButton>();
    theme.buttonClickAudioSource = clickSource(root);
    engine::Ref<ThemeSelectionButton> ref = theme;
    button.addListener(call(ref, &ThemeSelectionButton::loadSelectedTheme));

    theme.themeImage =
        kit::image(root, "ThemePicture", "themes/0/background.svg", {0, 0.5f}, {200, 0}, {268, 420});
    theme.themeImage->preserveAspect = false;
    engine::Image& frame =
        kit::image(root, "ThemeFrame", "ui/theme-card.svg", {0, 0.5f}, {200, 0}, {310, 465});
    frame.preserveAspect = false;
    theme.themeSelectedImage = frame;
    inkLabel(root, "ThemeName", "", {170, 150}, {560, 90}, 56);

    GameObject& open = node(root, "ThemeOpenBadge", {0.5f, 0.5f}, {170, -30}, {560, 240});
    wideButton(open, "ThemePlay", "green", "Play", {0, -20},
               call(ref, &ThemeSelectionButton::loadSelectedTheme), 420);
    theme.themeOpenBadge = open;

    GameObject& locked = node(root, "ThemeLocked", {0.5f, 0.5f}, {170, -40}, {600, 300});
    kit::image(locked, "ThemeLock", "ui/lock.svg", {0.5f, 0.5f}, {-230, 10}, {120, 120});
    theme.themeUnlockTimerText =
        inkLabel(locked, "themeUnlockTimerText", "", {70, 10}, {500, 200}, 36, kInkSoft);
    theme.themeLockedPanel = locked;

    GameObject& rate = node(root, "ThemeRatePanel", {0.5f, 0.5f}, {170, -40}, {600, 300});
    inkLabel(rate, "ThemeRateText", "Theme Is Available!\nRate us to unlock it", {0, 70}, {580, 120}, 36,
             kInkSoft);
    wideButton(rate, "unlockThemeButton", "orange", "Rate & Unlock", {0, -60},
               call(ref, &ThemeSelectionButton::unlockThemeButton), 430);
    theme.themeUnlockedRatePanel = rate;

    GameObject& share = node(root, "ThemeSharePanel", {0.5f, 0.5f}, {170, -40}, {600, 300});
    inkLabel(share, "ThemeShareText", "Theme Is Available!\nShare to unlock it", {0, 70}, {580, 120}, 36,
             kInkSoft);
    wideButton(share, "unlockThemeButton", "blue", "Share & Unlock", {0, -60},
               call(ref, &ThemeSelectionButton::unlockThemeButton), 430);
    theme.themeUnlockedSharePanel = share;
    return root;
}

// A spinner: the turning icon and a line of text under it.
GameObject& spinnerIcon(GameObject& parent, std::string name, std::string text, float y) {
    engine::Image& icon = kit::image(parent, name, "ui/spinner.svg", {0.5f, 0.5f}, {0, y}, {170, 170});
    brightLabel(parent, name + "Text", std::move(text), {0.5f, 0.5f}, {0, y - 160}, {900, 90}, 58);
    return icon.gameObject();
}

void buildLoadingScreen(GameObject& canvas, WelcomeUI& menu) {
    GameObject& screen = stretched(canvas, "loadingScreen");
    titleArt(screen, 330, 520);
    GameObject& bar = node(screen, "LoadingBar", {0.5f, 0.5f}, {0, -330}, {760, 60});
    kit::fullImage(bar, "LoadingTrack", "ui/slider-track.svg").preserveAspect = false;
    engine::Image& fill = kit::fullImage(bar, "loadingBarSlider", "ui/slider-fill.svg");
    fill.preserveAspect = false;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0;
    menu.loadingBarSlider = fill;
    menu.loadingPercentageText =
        brightLabel(screen, "loadingPercentageText", "0%", {0.5f, 0.5f}, {0, -430}, {400, 100}, 64);
    brightLabel(screen, "LoadingNote", "Polishing the Stars...", {0.5f, 0.5f}, {0, -230}, {900, 80}, 48);
    menu.loadingScreen = screen;
}

void buildMainMenu(GameObject& canvas, WelcomeUI& menu) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& screen = stretched(canvas, "mainMenuScreen");
    titleArt(screen, 420, 560);
    wideButton(
        screen, "playGameButton", "green", "Play", {0, -170},
        [ref] {
            // A themes feed that arrived since the list was built gets its tiles now, before the spinner
            // looks whether the list has any.
            if (ThemeSelectionScript* list = ThemeSelectionScript::instance.get()) list->playButton();
            if (WelcomeUI* m = ref.get()) m->playGameButton();
        },
        640);
    // From the bottom up: the ad network's banner strip (320 x 50 across the width: 170 units high on
    // a phone, up to 225 on a 3:4 tablet), the classic map entry, the row of small buttons, then the
    // maker's promotion banner in the gap between that row and the play button, covering no control.
    GameObject& row = node(screen, "MenuButtons", {0.5f, 0}, {0, 420}, {1000, 200});
    const float x0 = -360, step = 180;
    engine::Button& soundOn =
        iconButton(row, "SoundOnButton", "sound-on", {x0, 0}, 160, call(ref, &WelcomeUI::SoundOnButton));
    engine::Button& soundOff =
        iconButton(row, "SoundOffButton", "sound-off", {x0, 0}, 160, call(ref, &WelcomeUI::SoundOffButton));
    menu.soundButton = {soundOn.gameObject(), soundOff.gameObject()};
    iconButton(row, "buttonRate", "rate", {x0 + step, 0}, 160, call(ref, &WelcomeUI::buttonRate));
    iconButton(row, "shareGameButton", "share", {x0 + 2 * step, 0}, 160,
               call(ref, &WelcomeUI::shareGameButton));
    iconButton(row, "moreGamesButton", "more", {x0 + 3 * step, 0}, 160,
               call(ref, &WelcomeUI::moreGamesButton));
    iconButton(row, "quitGameButton", "close", {x0 + 4 * step, 0}, 160,
               call(ref, &WelcomeUI::quitGameButton));
    // A discreet way to the classic paged map.
    GameObject& classic = node(screen, "ClassicMapEntry", {0.5f, 0}, {0, 282}, {420, 84});
    auto& pill = classic.add<engine::Image>(engine::Sprite::load("ui/toast.svg"));
    auto& entry = classic.add<engine::Button>();
    entry.targetGraphic = pill;
    entry.addListener([ref] {
        if (WelcomeUI* m = ref.get()) m->PlayAudioClip();
        if (ButtonActionController* c = ButtonActionController::Click.get()) c->SelectMap(1);
    });
    kit::label(classic, "ClassicMapLabel", "Classic Map", {0.5f, 0.5f}, {0, 4}, {380, 70}, 38);
    engine::Button& gift = iconButton(screen, "giftMenuFun", "gift", {-110, -110}, 170,
                                      call(ref, &WelcomeUI::giftMenuFun), {1, 1});
    kit::image(gift.gameObject(), "notifyImage", "ui/badge-dot.svg", {0.5f, 0.5f}, {56, 56}, {50, 50})
        .gameObject()
        .setActive(false);  // the spin wheel shows it while a spin is ready
    prefabs::makeIASBanner(screen, "IASBanner", {0, -380}, {560, 140});
    // The ad privacy entry, for players whose country asked for consent (GDPR_Settings hides it for
    // everyone else), in the corner opposite the gift.
    GDPR_Settings& privacy = prefabs::makeConsentSettings(screen, {0, 0});
    if (GameObject* entry = privacy.personalizedAdsButton.get()) {
        entry->get<engine::UIRect>()->place({0, 1}, {200, -100}, {460, 460.0f / 3});
        entry->transform().setLocalScale({0.72f, 0.72f, 1});  // a setting, not a call to play
    }
    screen.setActive(false);
    menu.mainMenuScreen = screen;
}

void buildThemeList(GameObject& canvas, WelcomeUI& menu) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& screen = stretched(canvas, "themeSelectionScreen");
    kit::fullImage(screen, "ThemeBackground", "ui/title-background.svg");
    GameObject& view = stretched(screen, "ThemeScroll");
    auto& viewRect = *view.get<engine::UIRect>();
    // Under the title bar, and above the ad network's banner strip, which shows over this list: the
    // last row scrolls into full view above it.
    constexpr float kTop = 330, kBottom = 230;
    viewRect.sizeDelta = {0, -(kTop + kBottom)};
    viewRect.anchoredPosition = {0, (kBottom - kTop) / 2};
    view.add<engine::Image>().color = Color::clear();
    auto& scroll = view.add<engine::ScrollRect>();
    GameObject& content = view.scene().create("ThemeContent", &view);
    auto& contentRect = content.add<engine::UIRect>();
    contentRect.setAnchors({0, 1}, {1, 1});
    contentRect.pivot = {0.5f, 1};
    auto& layout = content.add<ListLayout>();
    layout.columns = 1;
    layout.cell = {960, 520};
    layout.spacing = {0, 44};
    layout.top = 24;
    scroll.content = contentRect;

    ThemeSelectionScript& list = screen.add<ThemeSelectionScript>();
    list.buttonTemplate = themeButton;
    list.buttonParent_Content = contentRect;
    list.no_of_button_in_row = 1;
    list.totalButtons = 5;
    list.buttonHeight_Y = 520;
    list.buttonDistance_Y = 44;
    for (int i = 0; i < 5; ++i) {
        list.themeImages.push_back(engine::Sprite::load("ui/theme-preview-" + std::to_string(i) + ".svg"));
        list.themeNames.push_back(kThemeNames[i]);
    }
    list.themeImages2D = list.themeImages;
    // The maker's other games follow the themes, one tile per record of the themes feed.
    list.adsButtonTemplate = prefabs::themePromoTemplate({960, 520});
    ThemeSelectionScript::promotedGameCount = [] {
        return static_cast<int>(KorrantAdvertisementThemesPlugin::playStoreURL.size());
    };

    GameObject& bar = node(screen, "ThemeTopBar", {0.5f, 1}, {0, -150}, {1080, 300});
    kit::image(bar, "ThemeRibbon", "ui/ribbon.svg", {0.5f, 0.5f}, {0, 0}, {800, 196});
    brightLabel(bar, "ThemeHeading", "Choose a Theme", {0.5f, 0.5f}, {0, 14}, {600, 100}, 56).wrap = false;
    iconButton(bar, "themeSelectionBackButton", "back", {-440, 0}, 150,
               call(ref, &WelcomeUI::themeSelectionBackButton));
    screen.setActive(false);
    menu.themeSelectionScreen = screen;
}

void buildThemePreLoading(GameObject& canvas, WelcomeUI& menu) {
    GameObject& screen = stretched(canvas, "themePreLoadingScreen");
    kit::fullImage(screen, "ThemeLoadingBackground", "ui/title-background.svg");
    GameObject& icon = spinnerIcon(screen, "ThemeSpinner", "Opening the themes...", 80);
    screen.setActive(false);  // shown by the play button; the spinner then runs
    simpleRotation& spinner = screen.add<simpleRotation>();
    spinner.loadingScreen = screen;
    spinner.enableScreenObject = menu.themeSelectionScreen;
    spinner.disableScreenObject = menu.mainMenuScreen;
    spinner.screenType = loadingType::ThemesLoading;
    spinner._mainIcon = icon;
    menu.themePreLoadingScreen = screen;
}

void buildPopup(GameObject& canvas, CameraMovement& camera) {
    engine::Ref<CameraMovement> ref = camera;
    GameObject& popup = stretched(canvas, "PopUp");
    blocker(popup, "PopUpDim", 0.55f);
    GameObject& w = window(popup, "PopUpWindow", "LEVEL 01", {860, 900}, 0);
    if (GameObject* title = w.findChild("PopUpWindowTitle")) {
        title->setName("levelText");
        camera.levelText = title->get<engine::Text>();
    }
    const Vec2 slot[3] = {{-210, 190}, {0, 230}, {210, 190}};
    const float size[3] = {180, 220, 180};
    for (int k = 0; k < 3; ++k) {
        engine::Image& star = kit::image(w, "PopUpStar" + std::to_string(k + 1), "ui/star-empty.svg",
                                         {0.5f, 0.5f}, slot[k], {size[k], size[k]});
        camera.popUpStarImages[static_cast<std::size_t>(k)] = star;
    }
    camera.star = {engine::Sprite::load("ui/star-filled.svg"), engine::Sprite::load("ui/star-empty.svg")};
    camera.scoreText = inkLabel(w, "scoreText", "HIGH SCORE 00", {0, 10}, {760, 90}, 60);
    inkLabel(w, "PopUpHint", "Reach the first star to win!", {0, -80}, {760, 60}, 38, kInkSoft);
    wideButton(w, "loadLevel", "green", "Play", {0, -250}, call(ref, &CameraMovement::loadLevel), 520);
    iconButton(w, "UnfreezeMap", "close", {-30, -30}, 130, call(ref, &CameraMovement::UnfreezeMap), {1, 1});
    popup.setActive(false);
    camera.PopUp = popup;
}

void buildLevelGrid(GameObject& frame) {
    GameObject& screen = stretched(frame, "levelGridScreen");
    kit::fullImage(screen, "GridBackground", "ui/map-sky.svg").preserveAspect = false;
    GameObject& view = stretched(screen, "GridScroll");
    auto& viewRect = *view.get<engine::UIRect>();
    viewRect.sizeDelta = {0, -300};
    viewRect.anchoredPosition = {0, -150};
    view.add<engine::Image>().color = Color::clear();
    auto& scroll = view.add<engine::ScrollRect>();
    GameObject& content = view.scene().create("GridContent", &view);
    auto& contentRect = content.add<engine::UIRect>();
    contentRect.setAnchors({0, 1}, {1, 1});
    contentRect.pivot = {0.5f, 1};
    auto& layout = content.add<ListLayout>();
    layout.columns = 4;
    layout.cell = {220, 236};
    layout.spacing = {26, 26};
    layout.top = 20;  // within the content height the grid sets: 75 rows of 236 + 26
    scroll.content = contentRect;
    Data& data = screen.add<Data>();
    data.buttonTemplate = gridButton;
    data.buttonParent_Content = contentRect;
    data.no_of_button_in_row = 4;
    data.buttonHeight_Y = 236;
    data.buttonDistance_Y = 26;
    data.MapStar = {engine::Sprite::load("ui/grid-locked.svg"), engine::Sprite::load("ui/grid-0.svg"),
                    engine::Sprite::load("ui/grid-1.svg"), engine::Sprite::load("ui/grid-2.svg"),
                    engine::Sprite::load("ui/grid-3.svg")};
    screen.setActive(false);
}

void buildLevelSelection(GameObject& canvas, WelcomeUI& menu, GameObject& mapParent) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& frame = stretched(canvas, "levelSelectionScreen");
    buildLevelGrid(frame);
    GameObject* grid = frame.findChild("levelGridScreen");
    engine::Ref<GameObject> gridRef = grid;

    GameObject& cover = stretched(frame, "LevelsLoading");
    kit::fullImage(cover, "LevelsLoadingBackground", "ui/map-sky.svg").preserveAspect = false;
    GameObject& icon = spinnerIcon(cover, "LevelsSpinner", "Drawing the map...", 0);
    cover.setActive(false);

    GameObject& bar = node(frame, "LevelTopBar", {0.5f, 1}, {0, -150}, {1080, 300});
    kit::fullImage(bar, "LevelTopShade", "ui/header-shade.svg").preserveAspect = false;
    bar.get<engine::UIRect>()->setAnchors({0, 1}, {1, 1});
    bar.get<engine::UIRect>()->sizeDelta = {0, 300};
    kit::image(bar, "LevelRibbon", "ui/ribbon.svg", {0.5f, 0.5f}, {0, 0}, {760, 186});
    brightLabel(bar, "LevelHeading", "Choose a Level", {0.5f, 0.5f}, {0, 14}, {540, 100}, 60);
    iconButton(bar, "levelSelectionBackButton", "back", {-440, 0}, 150,
               call(ref, &WelcomeUI::levelSelectionBackButton));
    iconButton(bar, "GridToggle", "more", {440, 0}, 150, [gridRef, ref] {
        if (WelcomeUI* m = ref.get()) m->PlayAudioClip();
        if (GameObject* g = gridRef.get()) g->setActive(!g->activeSelf());
    });

    frame.setActive(false);
    simpleRotation& spinner = frame.add<simpleRotation>();
    spinner.loadingScreen = cover;
    spinner.mapsObject = mapParent;
    spinner.screenType = loadingType::LevelsLoading;
    spinner._mainIcon = icon;
    menu.levelSelectionScreen = frame;
}

void buildQuitWindow(GameObject& canvas, WelcomeUI& menu) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& screen = stretched(canvas, "windowPreClose");
    blocker(screen, "QuitDim", 0.6f);
    // Above the middle, to make room under it for the maker's promotion banner, which keeps clear of
    // the ad network's banner strip at the bottom.
    GameObject& w = window(screen, "QuitWindow", "Leaving?", {860, 860}, 190);
    kit::image(w, "QuitStar", "ui/star-empty.svg", {0.5f, 0.5f}, {0, 170}, {200, 200})
        .gameObject()
        .transform()
        .setLocalEulerAngles({0, 0, 10});
    inkLabel(w, "QuitQuestion", "Do you really want to quit?\nThe Stars will miss you!", {0, -20}, {760, 150},
             46);
    wideButton(w, "buttonYes", "red", "Quit", {-190, -240}, call(ref, &WelcomeUI::buttonYes), 340);
    wideButton(w, "buttonNo", "green", "Stay", {190, -240}, call(ref, &WelcomeUI::buttonNo), 340);
    prefabs::makeQuitBanner(screen, {0, -450}).gameObject().get<engine::UIRect>()->sizeDelta = {700, 350};
    screen.setActive(false);
    menu.windowPreClose = screen;
}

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
        auto& renderer = segment.add<engine::SpriteRenderer>(
            worldSprite("map/segment-" + std::to_string(k) + ".svg", 8, 1600));
        renderer.sortingOrder = -10;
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
    sky.add<engine::SpriteRenderer>(engine::Sprite::load("ui/map-sky.svg")).sortingOrder = -100;
    auto& fitter = cam.gameObject().add<ScaleScreenScript>();
    fitter.backgroundImage = sky;
    fitter.mainCam = cam;
    sky.setActive(false);

    prefabs::musicPlayer(scene);         // a second player: it removes itself, the splash's one plays on
    prefabs::makePromotionFeeds(scene);  // a no-op after the splash made them

    scene.create("ButtonActionController").add<ButtonActionController>();  // the way to the paged map

    GameObject& menuObject = scene.create("WelcomeUI");
    clickSource(menuObject);
    WelcomeUI& menu = menuObject.add<WelcomeUI>();
    menu.GUIAdvertManager = prefabs::gameManagerTemplate;  // made at the menu's creation, once per run
    menu.levelbackground = sky;

    GameObject& mapParent = buildLevelMap(scene, menu, camera);

    GameObject& canvas = kit::canvas(scene, "MenuCanvas", 5).gameObject();
    buildMainMenu(canvas, menu);
    buildThemeList(canvas, menu);
    buildLevelSelection(canvas, menu, mapParent);
    buildPopup(canvas, camera);
    GiftPanel gift = buildGiftPanel(canvas, menu, menu.mainMenuScreen->findChild("giftMenuFun/notifyImage"));
    menu.spinWheelScreen = *gift.screen;
    menu.spinWheel = gift.wheel;
    buildThemePreLoading(canvas, menu);
    buildLoadingScreen(canvas, menu);
    buildQuitWindow(canvas, menu);
}

}  // namespace glimmer
