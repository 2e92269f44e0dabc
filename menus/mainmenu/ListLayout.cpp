/*
 * Sets out the children's rectangles as a grid centred on the parent's top edge. Update compares
 * only the child count with that of the last apply(), so a change of cell, columns or spacing
 * alone needs a direct call.
 */
#include "menus/mainmenu/ListLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

void ListLayout::Update() {
    if (gameObject().children().size() != placed_) apply();
}

void ListLayout::apply() {
    const int perRow = std::max(1, columns);
    const float rowWidth = static_cast<float>(perRow) * cell.x + static_cast<float>(perRow - 1) * spacing.x;
    int index = 0;
    for (engine::GameObject* child : gameObject().children()) {
        auto* rect = child->get<engine::UIRect>();
        // A child without a UIRect takes up no cell.
        if (!rect) continue;
        const int row = index / perRow, column = index % perRow;
        rect->setAnchors({0.5f, 1}, {0.5f, 1});
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = cell;
        // Three columns of 200 without spacing make a row of 600, with centres at -200, 0 and 200.
        rect->anchoredPosition = {
            -rowWidth / 2 + cell.x / 2 + static_cast<float>(column) * (cell.x + spacing.x),
            -top - cell.y / 2 - static_cast<float>(row) * (cell.y + spacing.y)};
        ++index;
    }
    placed_ = gameObject().children().size();
}

}  // namespace glimmer
