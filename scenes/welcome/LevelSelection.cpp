// The level selection: its top bar, the level grid and the spinner over the map.
#include "levels/grid/Data.h"
#include "levels/grid/MapInf.h"
#include "menus/mainmenu/ListLayout.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "menus/mainmenu/simpleRotation.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer::welcome {

using engine::Color;
using engine::GameObject;
using namespace panelkit;

namespace {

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

void buildLevelGrid(GameObject& frame) {
    GameObject& screen = stretched(frame, "levelGridScreen");
    kit::backgroundImage(screen, "GridBackground", "ui/map-sky.svg");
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

}  // namespace

void buildLevelSelection(GameObject& canvas, WelcomeUI& menu, GameObject& mapParent) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& frame = stretched(canvas, "levelSelectionScreen");
    buildLevelGrid(frame);
    GameObject* grid = frame.findChild("levelGridScreen");
    engine::Ref<GameObject> gridRef = grid;

    GameObject& cover = stretched(frame, "LevelsLoading");
    kit::backgroundImage(cover, "LevelsLoadingBackground", "ui/map-sky.svg");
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

}  // namespace glimmer::welcome
