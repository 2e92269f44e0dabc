#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void Slider::setMinValue(float v) {
    min_ = v;
    setValue(value_);
    refresh();
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
    refresh();
}

void Slider::setValue(float v) {
    if (std::isnan(v)) return;
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    refresh();
    // Called from a copy, so that a listener may add or remove listeners. The copy's storage is kept
    // (the score bar moves in most frames of a cascade); a change made from a listener copies afresh.
    const bool nested = notifying_;
    PooledVector<std::function<void(float)>> ownCopy;
    auto& listeners = nested ? ownCopy : listenersCopy_;
    listeners.assign(onValueChanged.begin(), onValueChanged.end());
    notifying_ = true;
    for (const auto& listener : listeners) {
        if (!listener) continue;
        try {
            listener(value_);
        } catch (const std::exception& e) {
            logError("Slider.onValueChanged on \"" + gameObject().name() + "\" failed: " + e.what());
        }
    }
    if (!nested) {
        notifying_ = false;
        listenersCopy_.clear();  // what they hold is let go now, the storage kept
    }
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float n) {
    setValue(min_ + clamp01(n) * (max_ - min_));
}

void Slider::refresh() {
    const float n = normalizedValue();
    const bool across =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // The fill grows from its start edge to the value; the handle sits at the value.
    if (UIRect* fill = fillRect.get()) {
        float& lo = across ? fill->anchorMin.x : fill->anchorMin.y;
        float& hi = across ? fill->anchorMax.x : fill->anchorMax.y;
        lo = reversed ? 1 - n : 0;
        hi = reversed ? 1 : n;
    }
    if (UIRect* handle = handleRect.get()) {
        const float at = reversed ? 1 - n : n;
        (across ? handle->anchorMin.x : handle->anchorMin.y) = at;
        (across ? handle->anchorMax.x : handle->anchorMax.y) = at;
    }
}

void Slider::setFromScreen(Vec2 pixels) {
    const UIPlacement p = placementOf(gameObject());
    Affine back;
    if (!p.toScreen.inverse(back)) return;
    const Vec2 local = back.apply(pixels);
    const bool across =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float span = across ? p.box.width() : p.box.height();
    if (span <= 0) return;
    float n = across ? (local.x - p.box.min.x) / span : (local.y - p.box.min.y) / span;
    if (reversed) n = 1 - n;
    setNormalizedValue(n);
}

}  // namespace engine
