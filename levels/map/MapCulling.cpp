/*
 * Switches button sprites by their distance from the camera, remembering each list place's last
 * button, height and state to skip unchanged ones.
 */
#include "levels/map/MapCulling.h"

#include <cmath>

#include "platform/render/SpriteRenderer.h"

namespace glimmer {

float mapButtonReach(float orthographicSize) {
    return 2 * orthographicSize + 1;
}

void MapCulling::showNear(const std::vector<engine::Ref<engine::GameObject>>& buttons, float cameraY,
                          float reach) {
    shown_.resize(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const engine::GameObject* button = buttons[i].get();
        if (!button) continue;
        Shown& last = shown_[i];
        const std::uint64_t stamp = button->transform().chainStamp();
        // A stamp of 0 never counts as known, so the height is then read afresh.
        const bool known = last.button == button && last.stamp == stamp && stamp != 0;
        const float y = known ? last.y : button->transform().position().y;
        const bool near = std::fabs(y - cameraY) <= reach;
        // Another button in this place is never the same, so its sprites are set even if `near`
        // matches.
        const bool same = last.button == button && last.near == near;
        last = {button, stamp, y, near};
        if (same) continue;
        for (engine::GameObject* child : button->children())
            if (auto* sprite = child->get<engine::SpriteRenderer>()) sprite->setEnabled(near);
    }
}

}  // namespace glimmer
