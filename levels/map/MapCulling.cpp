#include "levels/map/MapCulling.h"

#include <cmath>

#include "platform/render/SpriteRenderer.h"

namespace glimmer {

float mapButtonReach(float orthographicSize) {
    return 3 * orthographicSize + 1;
}

void MapCulling::showNear(const std::vector<engine::Ref<engine::GameObject>>& buttons, float cameraY,
                          float reach) {
    shown_.resize(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const engine::GameObject* button = buttons[i].get();
        if (!button) continue;
        const bool near = std::fabs(button->transform().position().y - cameraY) <= reach;
        if (shown_[i].button == button && shown_[i].near == near) continue;
        shown_[i] = {button, near};
        for (engine::GameObject* child : button->children())
            if (auto* sprite = child->get<engine::SpriteRenderer>()) sprite->setEnabled(near);
    }
}

}  // namespace glimmer
