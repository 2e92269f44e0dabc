#pragma once
// Button: a click is the pointer going down and coming up over the button while it is interactable
// (a press that turns into a scroll drag is no click). The target graphic is tinted by the state.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {

struct ButtonColors {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button final : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the first Graphic on this object
    ButtonColors colors;
    std::vector<std::function<void()>> onClick;

    void addListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
    /// Runs the click listeners now, when the button is active and interactable; false otherwise.
    /// A listener that throws is logged and the rest still run.
    bool click();

    /// Held down by the pointer, which is still over it.
    bool pressed() const { return pressed_; }
    /// The tint the target graphic gets now.
    Color currentTint() const;
    /// The graphic tinted by this button, or nullptr.
    Graphic* target() const;

private:
    friend class UI;
    bool pressed_ = false;
};

}  // namespace engine
