#pragma once
// Places the children of a scroll view's content in rows, left to right and top to bottom, in the order
// they were made: the theme list and the level grid add their buttons as plain children and leave the
// placing to this. It lays out again whenever the number of children changes.
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace glimmer {

class ListLayout : public engine::Component {
public:
    int columns = 1;
    engine::Vec2 cell{200, 200};  // reference units
    engine::Vec2 spacing{0, 0};
    float top = 0;  // space above the first row

    void Update() override;
    /// Places every child now.
    void apply();

private:
    std::size_t placed_ = 0;
};

}  // namespace glimmer
