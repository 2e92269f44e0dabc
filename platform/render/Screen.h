#pragma once
// The screen as the game sees it: the drawable size in pixels of the window or the off-screen surface
// (the configured size when the engine runs without a display).
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    /// Pixels per density-independent point (1 without a display).
    static float density();
    /// Keeps the display awake (no screen saver, no dimming) for the rest of the process.
    static void neverSleep();
    /// Whether neverSleep() has been asked for.
    static bool sleepDisabled();
};

}  // namespace engine
