// Pieces more than one panel of the main menu uses.
#include "scenes/welcome/WelcomePanels.h"

#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"

namespace glimmer::welcome {

using engine::GameObject;
using namespace panelkit;

// The title art of the menu and the loading panel.
void titleArt(GameObject& root, float emblemY, float emblemSize) {
    kit::backgroundImage(root, root.name() + "Background", "ui/title-background.svg");
    engine::Image& emblem = kit::image(root, root.name() + "Emblem", "ui/emblem.svg", {0.5f, 0.5f},
                                       {0, emblemY}, {emblemSize, emblemSize});
    (void)emblem;
    brightLabel(root, root.name() + "Title", "Glimmerdrop", {0.5f, 0.5f}, {0, emblemY - emblemSize * 0.62f},
                {1000, 180}, 132);
}

// A spinner: the turning icon and a line of text under it.
GameObject& spinnerIcon(GameObject& parent, std::string name, std::string text, float y) {
    engine::Image& icon = kit::image(parent, name, "ui/spinner.svg", {0.5f, 0.5f}, {0, y}, {170, 170});
    brightLabel(parent, name + "Text", std::move(text), {0.5f, 0.5f}, {0, y - 160}, {900, 90}, 58);
    return icon.gameObject();
}

}  // namespace glimmer::welcome
