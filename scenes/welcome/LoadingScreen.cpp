// The short loading bar the main menu opens with.
#include "menus/mainmenu/WelcomeUI.h"
#include "platform/ui/Image.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer::welcome {

using engine::GameObject;
using namespace panelkit;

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

}  // namespace glimmer::welcome
