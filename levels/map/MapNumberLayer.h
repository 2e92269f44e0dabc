#pragma once
// Writes the level numbers over the level map's buttons. The buttons are world sprites and the engine
// has no text in the world, so a screen-space layer keeps a small pool of labels and each frame moves
// them over the buttons that the camera shows. The layer must be made after the map's scroll view, so
// that its Update runs after the camera has followed the scroll and the numbers never trail the map.
// A layer drawn under the popup and the menu panels, unlike the immediate-mode overlay, which would
// show through them.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

class MapNumberLayer : public engine::Component {
public:
    float nodeSize = 0.86f;       // world size of a button's face
    float lockedOffset = -0.42f;  // world y of a locked button's number, below its padlock
    float openOffset = 0.03f;     // world y of an open button's number
    /// The buttons to number, each with a MapLabel as child 1 and a NumberedButton; empty: the level
    /// map's buttons (DataLoader.listmap). Only buttons shown are numbered.
    std::vector<engine::Ref<engine::GameObject>> buttons;

    void Update() override;

private:
    struct Slot {
        engine::Ref<engine::UIRect> rect;
        engine::Ref<engine::Text> text;
        const engine::GameObject* button = nullptr;  // numbered by this slot since it came into view
        bool used = false;                           // this frame
    };
    // A button keeps its slot while it stays in view, so a scroll never sets a label's text (and makes
    // its texture) again; only the buttons that come into view take the slots of those that left.
    Slot& slotFor(const engine::GameObject* button, const std::vector<const engine::GameObject*>& shown);
    /// The world place of the `index`-th button, worked out again only once its transform changed (a
    /// scroll moves the camera, not the three hundred buttons).
    engine::Vec3 placeOf(std::size_t index, const engine::GameObject& button);
    struct Place {
        const engine::GameObject* button = nullptr;
        std::uint64_t stamp = 0;  // its transform's chain stamp when `at` was read
        engine::Vec3 at;
    };
    std::vector<Slot> slots_;
    std::vector<const engine::GameObject*> shown_;
    std::vector<engine::Vec3> shownAt_;  // by shown_
    std::vector<Place> places_;          // by place in the list
};

}  // namespace glimmer
