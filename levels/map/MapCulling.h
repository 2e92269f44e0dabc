#pragma once
// The level map has three hundred buttons of four sprites each, and a screen shows about thirty of them;
// the renderer would still sort and place every one each frame of a scroll. So the sprites of the buttons
// far above or below the camera are switched off, and on again while they are still half a screen's height
// away: what scrolls in next is drawn as it always was, and is there frames ahead for the art made ahead.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace glimmer {

/// How far from the camera, in world units, a button's sprites stay on: the view's half height
/// (`orthographicSize`), half a view more, and a button to spare.
float mapButtonReach(float orthographicSize);

class MapCulling {
public:
    /// Switches the sprite renderers of each button's children on where the button's world y lies within
    /// `reach` of `cameraY`, and off beyond it. Only a button that crossed since the last call is
    /// touched, and a world place is worked out again only once its transform changed; buttons gone
    /// (empty refs) are passed over.
    void showNear(const std::vector<engine::Ref<engine::GameObject>>& buttons, float cameraY, float reach);

private:
    struct Shown {
        const engine::GameObject* button = nullptr;  // as last set; another one is set anew
        std::uint64_t stamp = 0;                     // its transform's chain stamp when `y` was read
        float y = 0;                                 // its world y then
        bool near = false;
    };
    std::vector<Shown> shown_;  // by place in the list
};

}  // namespace glimmer
