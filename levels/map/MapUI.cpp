/*
 * Copies a level record into the button, paints the button from it and turns a tap into the
 * level's popup. SetMapInfo reads the copied lock and stars, so takeRecord has to run first. The
 * press is tracked in CameraMovement's class-wide flags: OnPointerDown raises setstate and clears
 * movement, and OnPointerUp opens the popup only if movement is still false.
 */
#include "levels/map/MapUI.h"

#include "levels/levelfile/Map.h"
#include "levels/map/CameraMovement.h"
#include "levels/map/DataLoader.h"
#include "levels/map/LevelMapRules.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {
namespace {

engine::SpriteRenderer* childRenderer(engine::GameObject& object, std::size_t index) {
    const auto& children = object.children();
    return index < children.size() ? children[index]->get<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

void MapUI::takeRecord(const Map& record) {
    Level = record.Level;
    Locked = record.Locked;
    Stars = record.Stars;
    HightScore = record.HightScore;
}

void MapUI::SetMapInfo() {
    const MapButtonLook look = mapButtonLook(Locked, Stars);
    const DataLoader* loader = DataLoader::Data.get();
    // With no DataLoader, or an index outside MapSprite, the renderer gets an empty sprite instead
    // of a read past the list.
    auto sprite = [loader](int index) {
        return loader && index >= 0 && index < static_cast<int>(loader->MapSprite.size())
                   ? loader->MapSprite[static_cast<std::size_t>(index)]
                   : engine::Sprite();
    };
    if (engine::SpriteRenderer* background = childRenderer(gameObject(), 0))
        background->sprite = sprite(look.background);
    // The stars are children 2, 3 and 4; child 1 is the number's label and is skipped.
    for (std::size_t k = 0; k < 3; ++k)
        if (engine::SpriteRenderer* star = childRenderer(gameObject(), 2 + k))
            star->sprite = sprite(look.stars[k]);
    if (auto* collider = gameObject().get<engine::Collider2D>()) collider->setEnabled(look.collider);
}

void MapUI::OnPointerDown() {
    CameraMovement* camera = CameraMovement::mcamera.get();
    if (camera && camera->isPopup) return;
    CameraMovement::setstate = true;
    CameraMovement::movement = false;
}

void MapUI::OnPointerUp() {
    CameraMovement::setstate = false;
    if (DataLoader::enableclick && !CameraMovement::movement) {
        if (CameraMovement* camera = CameraMovement::mcamera.get()) {
            playClick(camera->buttonClickAudio.get());
            camera->PopUpShow(Stars, Level, HightScore);
        }
    }
    // Cleared after the test above, so a scroll that ended here does not count against the next
    // press.
    CameraMovement::movement = false;
}

}  // namespace glimmer
