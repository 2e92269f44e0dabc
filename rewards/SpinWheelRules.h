#pragma once
// The daily spin wheel's rules on plain values: the weighted draw, the angles of a spin (the wind-up,
// the teasing stop 12.5 degrees short or 32.5 degrees past, the creep onto the slice), which slice the
// pointer shows, the pointer's clip time, the wait between spins and its countdown text, and the
// notification series. SpinWheel reads the scene, calls these and acts; tests check them without an
// engine.
//
// Angles are the wheel's z rotation in degrees; slice k sits under the pointer at z = k * 45.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glimmer {

inline constexpr int kSpinSlices = 8;
inline constexpr float kSliceDegrees = 45.0f;
/// The wheel's top speed in degrees per second; the spin-up reaches it in one second from rest.
inline constexpr float kSpinTopSpeed = 150.0f;
/// The longest bonus a stored value may grant; anything above is taken as this (ten minutes).
inline constexpr int kMaxBonusSeconds = 600;

/// Sum of the weights the draw counts: negative weights count as 0. Never overflows (saturates).
int drawTotal(std::span<const int> weights);

/// The slice a roll `r` (0 <= r < drawTotal) picks: walking the slices in order, `r` minus each weight,
/// the first at which it falls below 0. So slice k has chance weight_k / total. When no weight is
/// positive (a mended fault: the draw would have no slice to give) every slice counts as weight 1, and
/// `r` must lie in 0 .. count-1. Returns -1 only for an empty list.
int sliceForRoll(std::span<const int> weights, int r);

/// The roll range of a draw over `weights`: drawTotal, or the slice count when no weight is positive.
int rollRange(std::span<const int> weights);

/// Where a spin to slice `target` comes to rest: target * 45 - 360 - 1440 degrees (five to six turns
/// below any start angle of 0 to 360).
float spinTargetAngle(int target);

/// The tease: 12.5 (stop short and creep on) when the uniform draw `u` is above 0.5, else -32.5
/// (overshoot and turn back).
float spinIntrigue(float u);

/// `current` moved towards `goal` by at most `maxDelta`; lands exactly on `goal` when within reach.
float moveTowards(float current, float goal, float maxDelta);

/// An angle brought into [0, 360).
float normalizedAngle(float degrees);

/// The slice whose icon sits under the pointer at wheel angle `z` (nearest slice centre).
int sliceUnderPointer(float z);

/// The pointer clip's time at wheel angle `z`: (z mod 45) / -45 + 1 with z taken in [0, 360), so the
/// clip runs once per slice, from 1 down towards 0.
float pointerClipTime(float z);

/// One spin, as plain state.
struct SpinMotion {
    float speed = 0;         // degrees per second
    float currentAngle = 0;  // degrees
    float targetAngle = 0;
    float intrigue = 0;
};

/// One frame of the spin-down of `dt` seconds: the speed eases towards what is left to turn, the angle
/// moves towards target + intrigue, and once there the intrigue drops to 0 so the wheel creeps (or
/// turns back) onto the target. Returns true when the wheel rests on the target.
bool spinDownStep(SpinMotion& m, float dt);

/// Seconds left before the next spin: (msToWait - elapsed ms) / 1000, where elapsed is
/// (nowTicks - lastTicks) computed as unsigned 64-bit and divided by 10000. A clock set back before
/// `lastTicks` wraps to a huge elapsed time, so the spin is ready at once.
double spinSecondsLeft(std::uint64_t nowTicks, std::uint64_t lastTicks, double msToWait);

/// The spin is ready when the seconds left are below 0.
bool spinReady(double secondsLeft);

/// The status text of the wheel: "Ready!" before the first spin ever or once ready, else
/// "Next Spin Available In\n" and h, m, s: hours and minutes as plain numbers, seconds written to the
/// nearest whole number with two digits (so 60 shows just before a minute turns).
std::string spinStatusText(bool spunBefore, double secondsLeft);

/// The countdown line of `secondsLeft` (not negative): "5h 59m 59s" for 21599.4 s.
std::string spinCountdown(double secondsLeft);

/// The result panel's text for a prize of `seconds`.
std::string spinResultText(int seconds);

/// A stored bonus as the level may grant it: negative as 0, above kMaxBonusSeconds as that.
int bonusSecondsFromStore(int stored);

/// One notification of a series.
struct SeriesNote {
    int id = 0;
    int delaySeconds = 0;
    bool operator==(const SeriesNote&) const = default;
};

/// The series `sendNotifications(waitMs, repeat, baseId)` schedules: nothing for repeat <= 0, else ids
/// baseId + 1 .. baseId + repeat at (waitMs / 1000) * i seconds (integer division).
std::vector<SeriesNote> notificationSeries(int waitMs, int repeat, int baseId);

}  // namespace glimmer
