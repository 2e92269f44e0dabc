#pragma once
// The primary pointer (mouse button 1 or the first finger) and the device back key, as of this frame.
// Positions are screen pixels with the origin at the top-left of the window.
//
// Besides the last position, a frame keeps every pointer event it saw, in order: a finger that crosses
// several cells in one frame (a fast swipe) still tells where it went.
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// One pointer event of a frame.
struct PointerSample {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Move;
    Vec2 position;
};

struct InputState {
    bool down = false;                   // went down during this frame
    bool up = false;                     // went up during this frame
    bool held = false;                   // is down at the end of this frame's events
    bool back = false;                   // back key (Escape on the desktop) pressed this frame
    Vec2 position;                       // last known position
    bool inside = true;                  // the last position lies in the window
    std::vector<PointerSample> samples;  // this frame's pointer events, oldest first

    void beginFrame() {
        down = up = back = false;
        samples.clear();  // keeps its capacity: no allocation per frame in steady state
    }
    void pointerDown(Vec2 p) {
        down = held = true;
        record(PointerSample::Phase::Down, p);
    }
    void pointerUp(Vec2 p) {
        up = true;
        held = false;
        record(PointerSample::Phase::Up, p);
    }
    void moveTo(Vec2 p) { record(PointerSample::Phase::Move, p); }

private:
    void record(PointerSample::Phase phase, Vec2 p) {
        position = p;
        samples.push_back({phase, p});
    }
};

class Input {
public:
    static bool pointerDown();
    static bool pointerUp();
    /// Whether the pointer is pressed now (between its down and its up).
    static bool pointerHeld();
    static Vec2 pointerPosition();
    /// Every pointer event of this frame (down, moves, up) in the order they happened.
    static const std::vector<PointerSample>& pointerSamples();
    static bool backPressed();
};

}  // namespace engine
