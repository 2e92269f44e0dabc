#pragma once
// UI: lays out the screen-space canvases, routes the primary pointer to the front-most UI element
// under it, and answers the driver's questions about what the UI shows.
//
// Each frame, right after input is read and before any other pointer router, the pointer is tested
// against the UI: the front-most graphic with raycastTarget under it gets OnPointerDown / OnPointerUp
// on its object's components, buttons get their clicks and scroll views their drags. While the pointer
// is over the UI, pointerOverUI() is true, so world input (colliders, board touches) leaves it alone.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;
class Canvas;

/// One drawn UI graphic, in draw order, as of the last layout.
struct UIItem {
    GameObject* object;
    Graphic* graphic;
    UIBox box;        // reference units, y up
    Affine toScreen;  // reference units to screen pixels, rotation and scale included
    Rect clip;        // screen pixels; the item is only visible and hittable inside it
    float scale;      // reference units to pixels of its canvas
};

struct TextInfo {
    std::string object;
    std::string text;
};

class UI {
public:
    /// Called by the engine when it is made: clears the pointer state and hooks the UI router in first.
    static void install(Engine& engine);

    /// The pointer lies over a UI element that takes presses (as of this frame's routing).
    static bool pointerOverUI();

    /// Lays out every enabled canvas for the current screen; the list stays valid until the next call.
    static const std::vector<UIItem>& layout();
    /// The front-most item with raycastTarget containing a screen point, or nullptr (uses layout()).
    static const UIItem* hitTest(Vec2 pixels);

    // --- for the driver ---
    /// Every active, enabled Text with its object's name, in scene order.
    static void activeTexts(std::vector<TextInfo>& out);
    /// Clicks the first active, interactable button on an object of that name; false when none.
    static bool clickButton(std::string_view objectName);
    /// Names of the active objects that carry an Image or a Canvas.
    static void activePanels(std::vector<std::string>& out);

private:
    friend class UIPointerModule;  // the frame's pointer hook that calls route
    static void route(Engine& engine);
    static void endPress();
};

}  // namespace engine
