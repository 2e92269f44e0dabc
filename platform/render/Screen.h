#pragma once
// The screen as the game sees it: the drawable size in pixels of the window or the off-screen surface
// (the configured size when the engine runs without a display).
namespace engine {

class Screen {
public:
    static int width();
    static int height();
};

}  // namespace engine
