// The theme list and the spinner shown while it is prepared.
#include "ads/promo/KorrantAdvertisementThemesPlugin.h"
#include "menus/mainmenu/ListLayout.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "menus/mainmenu/simpleRotation.h"
#include "platform/ui/ScrollRect.h"
#include "rewards/ThemeSelectionButton.h"
#include "rewards/ThemeSelectionScript.h"
#include "scenes/AdPrefabs.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer::welcome {

using engine::Color;
using engine::GameObject;
using namespace panelkit;

namespace {

const char* const kThemeNames[] = {"Candy Glow", "Frosty Night", "Jungle Fun", "Ocean Bubbles",
                                   "Sunset Gold"};

// The row's art (ui/theme-row.svg, 960 x 520) has a cream inner panel from x 30 to 926; the picture in its
// frame takes the left of it. Everything else a row says stands in the part right of the frame, inside
// the panel, so no text reaches the row's border whatever its words or the face's widths.
constexpr float kRowWidth = 960;
constexpr float kInnerRight = 926 - kRowWidth / 2;       // the panel's right edge, from the row's centre
constexpr float kPictureRight = 200 + 310 / 2.0f - 480;  // the frame's right edge, from the row's centre
constexpr float kInfoMargin = 16;
constexpr float kInfoWidth = kInnerRight - kPictureRight - 2 * kInfoMargin;
constexpr float kInfoCentre = (kInnerRight + kPictureRight) / 2;

// One theme button: picture in its frame on the left; name, countdown or unlock offer on the right.
GameObject& themeButton(engine::Scene& scene) {
    GameObject& root = scene.create("ThemeButton");
    root.add<engine::UIRect>();
    auto& back = root.add<engine::Image>(engine::Sprite::load("ui/theme-row.svg"));
    auto& button = root.add<engine::Button>();
    button.targetGraphic = back;
    ThemeSelectionButton& theme = root.add<ThemeSelectionButton>();
    theme.buttonClickAudioSource = clickSource(root);
    theme.levelSelection = [] {
        if (WelcomeUI* menu = WelcomeUI::instance.get()) menu->levelSelectionButton();
    };
    engine::Ref<ThemeSelectionButton> ref = theme;
    button.addListener(call(ref, &ThemeSelectionButton::loadSelectedTheme));

    theme.themeImage =
        kit::image(root, "ThemePicture", "themes/0/background.svg", {0, 0.5f}, {200, 0}, {268, 420});
    theme.themeImage->preserveAspect = false;
    engine::Image& frame =
        kit::image(root, "ThemeFrame", "ui/theme-card.svg", {0, 0.5f}, {200, 0}, {310, 465});
    frame.preserveAspect = false;
    theme.themeSelectedImage = frame;
    inkLabel(root, "ThemeName", "", {kInfoCentre, 150}, {kInfoWidth, 90}, 56);

    GameObject& open = node(root, "ThemeOpenBadge", {0.5f, 0.5f}, {kInfoCentre, -30}, {kInfoWidth, 240});
    wideButton(open, "ThemePlay", "green", "Play", {0, -20},
               call(ref, &ThemeSelectionButton::loadSelectedTheme), 420);
    theme.themeOpenBadge = open;

    // The lock on the left of the countdown, the countdown in the rest of the width.
    constexpr float kLock = 110, kLockGap = 14;
    GameObject& locked = node(root, "ThemeLocked", {0.5f, 0.5f}, {kInfoCentre, -40}, {kInfoWidth, 300});
    kit::image(locked, "ThemeLock", "ui/lock.svg", {0.5f, 0.5f}, {(kLock - kInfoWidth) / 2, 10},
               {kLock, kLock});
    theme.themeUnlockTimerText = inkLabel(locked, "themeUnlockTimerText", "", {(kLock + kLockGap) / 2, 10},
                                          {kInfoWidth - kLock - kLockGap, 200}, 36, kInkSoft);
    theme.themeLockedPanel = locked;

    GameObject& rate = node(root, "ThemeRatePanel", {0.5f, 0.5f}, {kInfoCentre, -40}, {kInfoWidth, 300});
    inkLabel(rate, "ThemeRateText", "Theme Is Available!\nRate us to unlock it", {0, 70}, {kInfoWidth, 120},
             36, kInkSoft);
    wideButton(rate, "unlockThemeButton", "orange", "Rate & Unlock", {0, -60},
               call(ref, &ThemeSelectionButton::unlockThemeButton), 430);
    theme.themeUnlockedRatePanel = rate;

    GameObject& share = node(root, "ThemeSharePanel", {0.5f, 0.5f}, {kInfoCentre, -40}, {kInfoWidth, 300});
    inkLabel(share, "ThemeShareText", "Theme Is Available!\nShare to unlock it", {0, 70}, {kInfoWidth, 120},
             36, kInkSoft);
    wideButton(share, "unlockThemeButton", "blue", "Share & Unlock", {0, -60},
               call(ref, &ThemeSelectionButton::unlockThemeButton), 430);
    theme.themeUnlockedSharePanel = share;
    return root;
}

}  // namespace

void buildThemeList(GameObject& canvas, WelcomeUI& menu) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& screen = stretched(canvas, "themeSelectionScreen");
    kit::backgroundImage(screen, "ThemeBackground", "ui/title-background.svg");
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
    kit::backgroundImage(screen, "ThemeLoadingBackground", "ui/title-background.svg");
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

}  // namespace glimmer::welcome
