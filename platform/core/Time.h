#pragma once
// Frame time, scaled and real, as the game reads it. Values are those of the current frame of the
// running Engine.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;              // scaled seconds since the engine started
    double unscaledTime = 0;      // seconds of frame time since start, time scale ignored
    double realTime = 0;          // wall seconds since start (the headless backend advances it per frame)
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // this frame's seconds, clamped to kMaxDeltaTime
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    double fixedAccumulator = 0;

    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
};

class Time {
public:
    /// Scaled seconds of this frame.
    static float deltaTime();
    /// This frame's seconds, whatever the time scale.
    static float unscaledDeltaTime();
    /// Scaled seconds since the engine started; stands still while the time scale is 0.
    static float time();
    /// Real seconds since the engine started.
    static float realtimeSinceStartup();
    static float timeScale();
    /// Sets how fast scaled time runs (0 stops it; negative values are taken as 0).
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    /// Frames begun since start; the first frame is 1.
    static std::uint64_t frameCount();
};

}  // namespace engine
