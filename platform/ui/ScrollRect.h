#pragma once
// ScrollRect: a view onto content larger than itself. A press inside it that moves beyond a small
// distance drags the content (cancelling a button press under the finger); released, it glides on and
// slows down. The content is kept covering the view; its children outside the view are clipped.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIRect.h"

namespace engine {

class ScrollRect final : public Component {
public:
    Ref<UIRect> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second of gliding
    bool clipContent = true;
    std::vector<std::function<void(Vec2)>> onValueChanged;  // called with the normalized position

    /// 0..1 on each axis: x 0 shows the left edge of the content, y 0 its bottom.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    Vec2 velocity() const { return velocity_; }  // reference units per second
    bool dragging() const { return dragging_; }
    void stopMovement() { velocity_ = {}; }

    /// Glides, keeps the content in bounds and reports a changed position, whoever moved the content.
    void Update() override;

private:
    friend class UI;
    void beginDrag(Vec2 pixels);
    void dragTo(Vec2 pixels);
    void endDrag();
    /// Offset that brings the content back into bounds.
    Vec2 clampOffset() const;
    void moveContent(Vec2 delta);

    bool dragging_ = false;
    Vec2 lastPointer_;
    Vec2 velocity_;
    Vec2 dragVelocity_;
    Vec2 reported_;
    bool hasReported_ = false;
};

}  // namespace engine
