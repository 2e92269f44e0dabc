/*
 * Writes the numbers of the map buttons in view as screen texts, using a pool of reusable slots.
 * Each update first gathers the visible buttons and their world places, then gives each one a slot
 * and sets its position, size and colours, and last hides the slots left over. Without a button
 * list, a main camera or a canvas, no slot is claimed and so all are hidden.
 */
#include "levels/map/MapNumberLayer.h"

#include <algorithm>

#include "levels/map/DataLoader.h"
#include "levels/map/MapLabel.h"
#include "levels/map/NumberedButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace glimmer {

// Prefers the slot that already serves this button, then an idle one, and creates a new text only
// when neither exists. The caller must mark the slot used before asking for the next.
MapNumberLayer::Slot& MapNumberLayer::slotFor(const engine::GameObject* button,
                                              const std::vector<const engine::GameObject*>& shown) {
    for (Slot& s : slots_)
        if (s.button == button) return s;
    // A slot last held by another button in view is passed over, since that button will claim it
    // later in the same update.
    for (Slot& s : slots_)
        if (!s.used && std::find(shown.begin(), shown.end(), s.button) == shown.end()) return s;
    engine::GameObject& object = gameObject().scene().create("MapNumber", &gameObject());
    auto& rect = object.add<engine::UIRect>();
    rect.setAnchors({0, 0}, {0, 0});
    auto& text = object.add<engine::Text>();
    text.bold = true;
    text.wrap = false;
    text.outlineColor = engine::Color::hex(0x1c2468);
    slots_.push_back({rect, text});
    return slots_.back();
}

engine::Vec3 MapNumberLayer::placeOf(std::size_t index, const engine::GameObject& button) {
    if (places_.size() <= index) places_.resize(index + 1);
    Place& place = places_[index];
    const std::uint64_t stamp = button.transform().chainStamp();
    // The cached place holds only for the same button with an unchanged, non-zero stamp; otherwise
    // it is read again.
    if (place.button != &button || place.stamp != stamp || stamp == 0)
        place = {&button, stamp, button.transform().position()};
    return place.at;
}

void MapNumberLayer::Update() {
    for (Slot& s : slots_) s.used = false;
    shown_.clear();
    shownAt_.clear();
    const DataLoader* loader = DataLoader::Data.get();
    // The layer's own `buttons` come first; the loader's list serves only when they are empty.
    const std::vector<engine::Ref<engine::GameObject>>* list = !buttons.empty() ? &buttons
                                                               : loader         ? &loader->listmap
                                                                                : nullptr;
    engine::Camera* camera = engine::Camera::main();
    const auto* canvas = gameObject().get<engine::Canvas>();
    if (list && camera && canvas) {
        const float scale = canvas->scaleFactor();
        const float screenH = static_cast<float>(engine::Screen::height());
        const engine::Vec2 ppu = camera->pixelsPerUnit();
        const float camY = camera->transform().position().y;
        // One world unit beyond the view's edge, so a number is already there as its button
        // scrolls in.
        const float halfView = camera->orthographicSize + 1;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const engine::GameObject* button = (*list)[i].get();
            if (!button || !button->activeInHierarchy() || button->children().size() < 2) continue;
            const engine::Vec3 at = placeOf(i, *button);
            if (at.y < camY - halfView || at.y > camY + halfView) continue;
            if (button->children()[1]->get<MapLabel>() && button->get<NumberedButton>()) {
                shown_.push_back(button);
                shownAt_.push_back(at);
            }
        }
        // A second pass, because `slotFor` needs the complete list of visible buttons to know
        // which slots are free.
        for (std::size_t n = 0; n < shown_.size(); ++n) {
            const engine::GameObject* button = shown_[n];
            const engine::Vec3 at = shownAt_[n];
            const auto* label = button->children()[1]->get<MapLabel>();
            const auto* numbered = button->get<NumberedButton>();
            const bool locked = numbered->numberLocked();
            const float mapScale = button->transform().lossyScale().y;
            const engine::Vec2 px =
                camera->worldToScreen({at.x, at.y + (locked ? lockedOffset : openOffset) * mapScale, 0});
            Slot& s = slotFor(button, shown_);
            s.button = button;
            s.used = true;
            // World size becomes pixels through `ppu.y`, then canvas units through `scale`: a
            // world size of 1 at 100 pixels per unit and scale 2 gives 50.
            const float size = nodeSize * mapScale * ppu.y / scale;  // reference units
            // The y is flipped against the screen's height: 200 on a 1000 pixel screen at scale 2
            // becomes 400.
            s.rect->anchoredPosition = {px.x / scale, (screenH - px.y) / scale};
            s.rect->sizeDelta = {size * 1.2f, size * 0.6f};
            engine::Text& t = *s.text;
            if (t.text != label->text) t.text = label->text;
            // Longer numbers get a smaller font: at size 50, an open "42" gets 21 and "100" gets
            // 17, while a locked button gets 13 whatever its length.
            t.fontSize = size * (locked ? 0.26f : label->text.size() > 2 ? 0.34f : 0.42f);
            t.outlineWidth = locked ? 0 : size * 0.035f;
            t.color = locked ? engine::Color::hex(0x6a6488) : engine::Color::white();
            if (!s.rect->gameObject().activeSelf()) s.rect->gameObject().setActive(true);
        }
    }
    for (Slot& s : slots_) {
        if (s.used) continue;
        // Forgetting the button leaves the slot free for whichever button next comes into view.
        s.button = nullptr;
        if (engine::GameObject* o = s.rect ? &s.rect->gameObject() : nullptr; o && o->activeSelf())
            o->setActive(false);
    }
}

}  // namespace glimmer
