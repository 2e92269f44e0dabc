#pragma once
// Slider: a value between a minimum and a maximum, shown by stretching a fill rect (its anchors follow
// the value) and moving an optional handle. Display-only unless made interactable, then a press or drag
// over it sets the value.
#include <functional>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIRect.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Component {
public:
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = false;
    bool wholeNumbers = false;
    std::vector<std::function<void(float)>> onValueChanged;  // called with the new value

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    /// Setting a bound keeps the value inside the range (it is moved when it falls outside).
    void setMinValue(float v);
    void setMaxValue(float v);
    /// Clamped to the range (rounded when wholeNumbers); listeners run when it changes.
    void setValue(float v);
    /// 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnEnable() override { refresh(); }

private:
    friend class UI;
    void refresh();
    void setFromScreen(Vec2 pixels);
    float min_ = 0, max_ = 1, value_ = 0;
    PooledVector<std::function<void(float)>> listenersCopy_;  // setValue's, kept between changes
    bool notifying_ = false;
};

}  // namespace engine
