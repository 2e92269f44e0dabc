#pragma once
// The primary pointer (mouse button 1 or the first finger) and the device back key, as of this frame.
// Positions are screen pixels with the origin at the top-left of the window.
#include "platform/core/Math.h"

namespace engine {

struct InputState {
    bool down = false;      // went down during this frame
    bool up = false;        // went up during this frame
    bool held = false;      // is down at the end of this frame's events
    bool back = false;      // back key (Escape on the desktop) pressed this frame
    Vec2 position;          // last known position
    bool inside = true;     // the last position lies in the window

    void beginFrame() { down = up = back = false; }
    void pointerDown(Vec2 p) { down = held = true; moveTo(p); }
    void pointerUp(Vec2 p) { up = true; held = false; moveTo(p); }
    void moveTo(Vec2 p) { position = p; }
};

class Input {
public:
    static bool pointerDown();
    static bool pointerUp();
    static bool pointerHeld();
    static Vec2 pointerPosition();
    static bool backPressed();
};

}  // namespace engine
