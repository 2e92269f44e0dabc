// The popup of a level on the map: its stars, best score and play button.
#include "levels/map/CameraMovement.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer::welcome {

using engine::GameObject;
using engine::Vec2;
using namespace panelkit;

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

}  // namespace glimmer::welcome
