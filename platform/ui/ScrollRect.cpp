/*
 * Moves a content rect behind a viewport by drag, glide or direct positioning, and reports the
 * resulting position. A drag runs beginDrag, dragTo, endDrag: dragTo moves the content and builds
 * up a smoothed speed, which endDrag hands to the glide that Update then slows down. Drag and
 * glide steps both go through moveContent, which applies clampOffset so the content stays within
 * bounds. Listeners are called only from Update, so several moves between two updates give one
 * report.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

constexpr float kStopSpeed = 1;  // reference units per second below which a glide ends

}  // namespace

// Returns the correction to add, not a position; zero means the content is in bounds. With a view
// from 0 to 100 and content from 10 to 310, x gives -10, closing the gap at the left. An axis that
// does not scroll is left alone.
Vec2 ScrollRect::clampOffset() const {
    const UIRect* c = content.get();
    if (!c) return {};
    const UIBox view = placementOf(gameObject()).box;
    const UIBox box = c->box();
    Vec2 offset;
    if (horizontal) {
        if (box.width() <= view.width())
            offset.x = view.min.x - box.min.x;  // short content rests at the left
        else if (box.min.x > view.min.x)
            offset.x = view.min.x - box.min.x;
        else if (box.max.x < view.max.x)
            offset.x = view.max.x - box.max.x;
    }
    if (vertical) {
        if (box.height() <= view.height())
            offset.y = view.max.y - box.max.y;  // short content rests at the top
        else if (box.max.y < view.max.y)
            offset.y = view.max.y - box.max.y;
        else if (box.min.y > view.min.y)
            offset.y = view.min.y - box.min.y;
    }
    return offset;
}

void ScrollRect::moveContent(Vec2 delta) {
    UIRect* c = content.get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y += delta.y;
    const Vec2 fix = clampOffset();
    c->anchoredPosition = c->anchoredPosition + fix;
    // Hitting a limit ends the motion on that axis only; a diagonal glide carries on along the
    // other.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
}

Vec2 ScrollRect::normalizedPosition() const {
    const UIRect* c = content.get();
    if (!c) return {};
    const UIBox view = placementOf(gameObject()).box;
    const UIBox box = c->box();
    const float spanX = box.width() - view.width(), spanY = box.height() - view.height();
    // Zero is the left or bottom end and 1 the right or top. An axis with nothing to scroll
    // reports 0 instead of dividing by zero or a negative span.
    return {spanX > 0 ? (view.min.x - box.min.x) / spanX : 0,
            spanY > 0 ? (view.min.y - box.min.y) / spanY : 0};
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
    UIRect* c = content.get();
    if (!c) return;
    const UIBox view = placementOf(gameObject()).box;
    const UIBox box = c->box();
    const float spanX = std::max(0.0f, box.width() - view.width()),
                spanY = std::max(0.0f, box.height() - view.height());
    // Shifts by the difference between wanted and current edge, so the anchors do not matter. For
    // a view at 0, 100 wide, and content 300 wide, n = 0.5 puts the content's left edge at -100.
    c->anchoredPosition.x += (view.min.x - clamp01(n.x) * spanX) - box.min.x;
    c->anchoredPosition.y += (view.min.y - clamp01(n.y) * spanY) - box.min.y;
    velocity_ = {};
}

void ScrollRect::beginDrag(Vec2 pixels) {
    dragging_ = true;
    lastPointer_ = pixels;
    // Touching a gliding list stops it, and no speed is carried over from an earlier drag.
    velocity_ = dragVelocity_ = {};
}

void ScrollRect::dragTo(Vec2 pixels) {
    const float scale = placementOf(gameObject()).scale;
    const Vec2 d = pixels - lastPointer_;
    lastPointer_ = pixels;
    // Screen y runs down, reference y up.
    const Vec2 delta{horizontal ? d.x / scale : 0, vertical ? -d.y / scale : 0};
    moveContent(delta);
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        const Vec2 now = delta * (1 / dt);
        // A running average, so one jerky frame does not decide the glide. At 60 frames a second
        // each sample weighs about a sixth; from 0.1 s upwards the new sample replaces the old
        // value.
        dragVelocity_ = dragVelocity_ + (now - dragVelocity_) * std::min(1.0f, dt * 10);
    }
}

void ScrollRect::endDrag() {
    dragging_ = false;
    velocity_ = inertia ? dragVelocity_ : Vec2{};
}

void ScrollRect::Update() {
    UIRect* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();  // scrolling works while the game is paused
    if (!dragging_ && (velocity_.x != 0 || velocity_.y != 0)) {
        // The rate is the share of speed kept per second, so the slowdown does not depend on frame
        // rate: a rate of 0.25 leaves half the speed after half a second, however many frames that
        // took.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (velocity_.length() < kStopSpeed) velocity_ = {};
        moveContent(velocity_ * dt);
    } else if (!dragging_) {
        const Vec2 fix = clampOffset();  // code or a resize may have put the content out of bounds
        if (fix.x != 0 || fix.y != 0) c->anchoredPosition = c->anchoredPosition + fix;
    }
    if (hasReported_ && c->anchoredPosition == reported_) return;
    // The first look reports too, so listeners (a camera following the list) start in step.
    hasReported_ = true;
    // Stored before the listeners run, so if one of them moves the content, the next Update sees a
    // difference and reports again.
    reported_ = c->anchoredPosition;
    const Vec2 n = normalizedPosition();
    // Iterates over a copy, as a listener may change onValueChanged while it runs.
    const std::vector<std::function<void(Vec2)>> listeners = onValueChanged;
    for (const auto& listener : listeners) {
        if (!listener) continue;
        try {
            listener(n);
        } catch (const std::exception& e) {
            logError("ScrollRect.onValueChanged on \"" + gameObject().name() + "\" failed: " + e.what());
        }
    }
}

}  // namespace engine
