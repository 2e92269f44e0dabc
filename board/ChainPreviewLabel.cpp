/*
 * Each frame the held chain, GlobalValues::FruitSelect, is compared with the one last shown. When
 * it differs, the board and the chain are copied into plain arrays, releasePreview scores them,
 * and the result is written as text or, when empty, hides the label. Placement runs after that on
 * every frame with a chain, so the label keeps up with a piece that moves while the text stands.
 */
#include "board/ChainPreviewLabel.h"

#include <vector>

#include "board/BoardRules.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace glimmer {

std::string chainPreviewText(const ChainPreview& p) {
    if (!p.clears) return {};
    // A negative number brings its own minus sign, so -10 prints as "-10" and 30 as "+30".
    std::string text = (p.points >= 0 ? "+" : "") + std::to_string(p.points);
    static const char* const kPowerNames[] = {"", "an area power", "a line power", "a cross power"};
    if (p.makesPower >= 1 && p.makesPower <= 3) text += std::string("  makes ") + kPowerNames[p.makesPower];
    return text;
}

ChainPreview ChainPreviewLabel::previewOfHeldChain() {
    // The board as its pieces list themselves, in the order they act, and the chain as places in it.
    board_.clear();
    chain_.clear();
    const auto& map = GlobalValues::FruitMap;
    // Every entry takes a place in board_, even one whose Fruit is gone, so that index i means the
    // same piece in FruitMap and in board_. Skipping one would shift the indices stored in chain_.
    for (const auto& entry : map) {
        const Fruit* f = fruitOf(entry);
        if (f)
            board_.push_back({f->positionMap, f->FruitPower, f->verPower, f->isDestroy});
        else
            board_.push_back({{-10, -10}, kPlain, false, true});  // gone: nothing to take or score
    }
    for (const auto& member : GlobalValues::FruitSelect) {
        const engine::GameObject* m = member.get();
        for (std::size_t i = 0; i < map.size(); ++i)
            if (map[i].get() == m) {
                chain_.push_back(static_cast<int>(i));
                break;
            }
    }
    return releasePreview(board_.data(), static_cast<int>(board_.size()), chain_.data(),
                          static_cast<int>(chain_.size()));
}

void ChainPreviewLabel::Update() {
    engine::GameObject* object = label.get();
    if (!object) return;
    const auto& chain = GlobalValues::FruitSelect;
    engine::GameObject* last = chain.empty() ? nullptr : chain.back().get();
    if (chain.size() < 2 || !last) {
        if (object->activeSelf()) object->setActive(false);
        // Forgetting the last chain makes the next one count as new, even if it has the same
        // length and ends on the same piece.
        shownLength_ = 0;
        shownLast_ = nullptr;
        return;
    }
    // shownLast_ is only compared, never followed, so it may outlive the piece it pointed to.
    if (chain.size() != shownLength_ || last != shownLast_) {
        shownLength_ = chain.size();
        shownLast_ = last;
        const std::string text = chainPreviewText(previewOfHeldChain());
        if (auto* t = object->get<engine::Text>()) t->text = text;
        object->setActive(!text.empty());
    }
    // Beside the last piece, in the canvas's units; kept inside the screen.
    const engine::Camera* cam = engine::Camera::main();
    auto* rect = object->get<engine::UIRect>();
    const engine::Canvas* canvas = object->parent() ? object->parent()->get<engine::Canvas>() : nullptr;
    if (!cam || !rect || !canvas) return;
    const float scale = canvas->scaleFactor();
    const engine::Vec2 px = cam->worldToScreen(last->transform().position());
    const engine::Vec2 size = canvas->size();
    const float halfWidth = rect->sizeDelta.x / 2;
    // Pixels become canvas units and y is flipped before the raise: with height 1000, px.y 400,
    // scale 2 and raise 90, y is 300 + 90 = 390.
    engine::Vec2 at{px.x / scale, (engine::Screen::height() - px.y) / scale + raise};
    at.x = std::min(std::max(at.x, halfWidth), size.x - halfWidth);
    at.y = std::min(at.y, size.y - rect->sizeDelta.y);
    rect->anchoredPosition = at;
}

}  // namespace glimmer
