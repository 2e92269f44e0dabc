/*
 * Moves the level map's camera with the scroll view and runs the level popup. The content's
 * position becomes a camera height, snapped to pixels when a camera is present, and the buttons'
 * sprites are then switched by distance. Opening the popup turns off the shared
 * `DataLoader::enableclick`; closing it turns that on again, while starting a level leaves it to
 * the next `DataLoader::Awake`.
 */
#include "levels/map/CameraMovement.h"

#include "board/GlobalValues.h"
#include "levels/map/DataLoader.h"
#include "levels/map/LevelMapRules.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace glimmer {

void CameraMovement::Awake() {
    mcamera = this;
}

void CameraMovement::OnDestroy() {
    // Cleared only while it still points here, so a later instance that registered itself is kept.
    if (mcamera.get() == this) mcamera.reset();
}

void CameraMovement::OnEnable() {
    // This start position makes `cameraYForScroll` return 0, the top of the camera's travel.
    if (engine::UIRect* content = container.get()) content->anchoredPosition.y = -containerStartYPos;
    CameraPosUpdate();
}

void CameraMovement::Update() {
    showNearButtons();
}

void CameraMovement::showNearButtons() {
    const DataLoader* loader = DataLoader::Data.get();
    const auto* camera = gameObject().get<engine::Camera>();
    if (loader && camera)
        culling_.showNear(loader->listmap, transform().position().y,
                          mapButtonReach(camera->orthographicSize));
}

void CameraMovement::CameraPosUpdate() {
    if (engine::UIRect* content = container.get()) {
        engine::Vec3 p = transform().localPosition();
        // `mapY_` keeps the exact height; only the transform gets the snapped one.
        mapY_ = cameraYForScroll(content->anchoredPosition.y, containerStartYPos, distance, containerHeight);
        p.y = mapY_;
        if (const auto* camera = gameObject().get<engine::Camera>()) p = camera->snappedToPixels(p);
        transform().setLocalPosition(p);
        showNearButtons();  // in the frame the camera moved, before the renderer sorts its sprites
    }
    if (setstate) movement = true;
}

void CameraMovement::PopUpShow(int lStars, int lLevel, int hScore) {
    currlevel = lLevel;
    levelStars = lStars;
    highScore = hScore;
    isPopup = true;
    DataLoader::enableclick = false;
    // With 2 stars, images 0 and 1 get `star[0]` and image 2 gets `star[1]`.
    for (int k = 0; k < 3; ++k)
        if (engine::Image* image = popUpStarImages[static_cast<std::size_t>(k)].get())
            image->sprite = star[k < levelStars ? 0 : 1];
    if (engine::Text* t = scoreText.get()) t->text = popupScoreText(highScore);
    if (engine::Text* t = levelText.get()) t->text = popupLevelText(currlevel);
    if (engine::GameObject* popup = PopUp.get()) popup->setActive(true);
}

void CameraMovement::loadLevel() {
    playClick(buttonClickAudio.get());
    GlobalValues::level = currlevel;
    GlobalValues::Maps = DataLoader::maps;
    engine::Engine::current().loadScene("Play");
}

void CameraMovement::UnfreezeMap() {
    playClick(buttonClickAudio.get());
    if (engine::GameObject* popup = PopUp.get()) popup->setActive(false);
    isPopup = false;
    DataLoader::enableclick = true;
}

}  // namespace glimmer
