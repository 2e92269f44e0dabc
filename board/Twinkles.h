#pragma once
// Idle life on a still screen: now and then one small sparkle fades in and out somewhere in an area.
// A twinkle changes its look ten times a second for half a second, one at a time every couple of
// seconds, so a screen where nothing else moves is redrawn in a few small steps, not every frame. The
// places come from a generator of its own, so the game's seeded random draws stay as they were. Off
// under reduced motion; it runs on scaled time, so a paused level is still.
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace glimmer {

class Twinkles : public engine::Component {
public:
    /// The sparkle objects, hidden between twinkles: each a world sprite, or a UI image under a canvas
    /// (then `area` is in its parent's reference units from the bottom-left).
    std::vector<engine::Ref<engine::GameObject>> sparkles;
    engine::Rect area;    // where sparkles appear: world units, or reference units for UI ones
    float pause = 1.8f;   // seconds from one twinkle's end to the next one's start
    float length = 0.5f;  // seconds a twinkle lasts
    float size = 1;       // the sparkle's largest scale
    unsigned seed = 12345;

    void Start() override;
    void Update() override;

    /// The scales a sparkle holds, one a step of a twinkle, in the order shown.
    std::vector<float> scalesShown() const;

private:
    void place(engine::GameObject& sparkle);
    void show(engine::GameObject& sparkle, float strength);

    std::minstd_rand random_;
    float clock_ = 0;  // seconds into the current wait or twinkle
    bool twinkling_ = false;
    int step_ = -1;  // the last of the ten-a-second steps shown
    std::size_t next_ = 0;
};

}  // namespace glimmer
