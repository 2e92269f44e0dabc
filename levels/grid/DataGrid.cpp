// Data's level grid: one user-interface button per record of the grid's list. Kept apart from the
// level-list loading in Data.cpp.
#include "levels/grid/Data.h"
#include "levels/grid/MapInf.h"
#include "levels/map/LevelMapRules.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace glimmer {

// Without a template or a list nothing is built and the content keeps its size. Otherwise the
// height is set once, after the loop, from the record count and the row settings.
void Data::buildGrid() {
    if (!buttonTemplate || !maps) return;
    for (const Map& record : *maps) Show(record);
    if (engine::UIRect* content = buttonParent_Content.get())
        content->sizeDelta = {
            0, gridContentHeight(static_cast<int>(maps->size()), no_of_button_in_row,
                                 static_cast<float>(buttonHeight_Y), static_cast<float>(buttonDistance_Y))};
}

// With no content rectangle the button is made without a parent. The record's Level and Locked are
// copied into the button's MapInf, which selectLevel reads on a tap; later changes to the record
// do not reach the button.
void Data::Show(const Map& map) {
    engine::GameObject* parent = buttonParent_Content ? &buttonParent_Content->gameObject() : nullptr;
    engine::GameObject& button = engine::Instantiate(buttonTemplate, parent);
    button.setName("Grid" + std::to_string(map.Level));
    setStar(map, button);
    setNumber(map, button);
    if (auto* info = button.get<MapInf>()) {
        info->Level = map.Level;
        info->Locked = map.Locked;
    }
}

void Data::setStar(const Map& map, engine::GameObject& button) {
    const int index = gridStarIndex(map.Locked, map.Stars);
    // A negative index leaves the template's own sprite.
    if (index < 0) return;
    if (auto* image = button.get<engine::Image>()) image->sprite = MapStar[static_cast<std::size_t>(index)];
}

// Both texts get the number, but only the one matching Locked is active, so an open button hides
// its locked text.
void Data::setNumber(const Map& map, engine::GameObject& button) {
    auto* info = button.get<MapInf>();
    if (!info) return;
    const std::string number = std::to_string(map.Level);
    for (engine::Text* t : {info->levelText.get(), info->levelTextLocked.get()})
        if (t) t->text = number;
    if (engine::Text* t = info->levelTextLocked.get()) t->gameObject().setActive(map.Locked);
    if (engine::Text* t = info->levelText.get()) t->gameObject().setActive(!map.Locked);
}

}  // namespace glimmer
