#pragma once
// One slice of the daily spin wheel, as the scene configures it: its picture, its prize and its
// weight in the draw. Plain data; SpinWheel holds the eight of them.
#include <vector>

#include "platform/render/Sprite.h"

namespace glimmer {

class SpinWheelReward {
public:
    engine::Sprite icon;     // the slice's picture
    std::vector<int> items;  // item 0 is the prize in seconds of extra time
    int probability = 1;     // weight in the draw; 0 is never drawn

    /// The prize in seconds: item 0, or 0 for a slice configured without items.
    int seconds() const { return items.empty() ? 0 : items.front(); }
};

}  // namespace glimmer
