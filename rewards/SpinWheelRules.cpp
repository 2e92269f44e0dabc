/*
 * Stateless arithmetic for a spin and for the wait after it. A draw takes its range from rollRange
 * and gives the roll to sliceForRoll; the slice becomes a resting angle, and spinDownStep advances
 * the caller's SpinMotion frame by frame until it reports rest. Separately, clock ticks become
 * seconds left, which decide both readiness and the status text. rollRange and sliceForRoll must
 * treat weights alike, or rolls would miss slices.
 */
#include "rewards/SpinWheelRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace glimmer {

int drawTotal(std::span<const int> weights) {
    long long total = 0;
    for (int w : weights) total += std::max(w, 0);
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

int rollRange(std::span<const int> weights) {
    const int total = drawTotal(weights);
    return total > 0 ? total : static_cast<int>(weights.size());
}

int sliceForRoll(std::span<const int> weights, int r) {
    if (weights.empty()) return -1;
    const int count = static_cast<int>(weights.size());
    if (drawTotal(weights) <= 0) return std::clamp(r, 0, count - 1);
    // Weights 3, 0, 5: roll 2 gives slice 0, while roll 3 leaves 0 after slices 0 and 1 and falls
    // below 0 at slice 2. The strict comparison keeps a zero-weight slice from being picked.
    long long left = r;
    for (int k = 0; k < count; ++k) {
        left -= std::max(weights[k], 0);
        if (left < 0) return k;
    }
    // A roll at or past the total (a caller's slip): the last slice that can be drawn, never one of
    // weight 0.
    for (int k = count - 1; k >= 0; --k)
        if (weights[k] > 0) return k;
    return count - 1;
}

float spinTargetAngle(int target) {
    // Slice 3 rests at 135 - 1800 = -1665, which normalizedAngle brings back to 135 and
    // sliceUnderPointer to 3.
    return static_cast<float>(target) * kSliceDegrees - 360.0f - 1440.0f;
}

float spinIntrigue(float u) {
    return u > 0.5f ? 12.5f : -32.5f;
}

float moveTowards(float current, float goal, float maxDelta) {
    if (std::fabs(goal - current) <= maxDelta) return goal;
    return current + std::copysign(maxDelta, goal - current);
}

float normalizedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which lies outside the
    // range.
    return a >= 360.0f ? 0.0f : a;
}

int sliceUnderPointer(float z) {
    const int k = static_cast<int>(std::lround(normalizedAngle(z) / kSliceDegrees));
    return k % kSpinSlices;
}

float pointerClipTime(float z) {
    return std::fmod(normalizedAngle(z), kSliceDegrees) / -kSliceDegrees + 1.0f;
}

bool spinDownStep(SpinMotion& m, float dt) {
    if (m.intrigue == 0 && m.currentAngle == m.targetAngle) return true;
    // With 90 degrees left the wanted speed is 32; the added 2 keeps the wheel from stalling as
    // the quotient fades towards 0.
    const float wanted =
        std::min(kSpinTopSpeed, std::fabs(m.currentAngle - m.intrigue - m.targetAngle) / 3 + 2);
    m.speed = moveTowards(m.speed, wanted, 2 * dt * (std::fabs(m.speed) + 5));
    m.currentAngle = moveTowards(m.currentAngle, m.targetAngle + m.intrigue, m.speed * dt * 2);
    // Exact equality works because moveTowards returns the goal itself on arrival. The bare target
    // is the goal from the next call on.
    if (m.currentAngle == m.targetAngle + m.intrigue) m.intrigue = 0;
    return false;
}

double spinSecondsLeft(std::uint64_t nowTicks, std::uint64_t lastTicks, double msToWait) {
    const std::uint64_t elapsedMs = (nowTicks - lastTicks) / 10000;  // wraps when the clock went back
    return (msToWait - static_cast<double>(elapsedMs)) / 1000.0;
}

bool spinReady(double secondsLeft) {
    return secondsLeft < 0;
}

std::string spinCountdown(double secondsLeft) {
    double left = std::max(secondsLeft, 0.0);
    const long long h = static_cast<long long>(left) / 3600;
    left -= static_cast<double>(h) * 3600;
    const long long m = static_cast<long long>(left) / 60;
    const double s = std::fmod(left, 60.0);
    char text[64];
    std::snprintf(text, sizeof text, "%lldh %lldm %02llds", h, m,
                  static_cast<long long>(std::floor(s + 0.5)));
    return text;
}

std::string spinStatusText(bool spunBefore, double secondsLeft) {
    if (!spunBefore || spinReady(secondsLeft)) return "Ready!";
    return "Next Spin Available In\n" + spinCountdown(secondsLeft);
}

std::string spinResultText(int seconds) {
    return "Congratulations!!!\nyou have got +" + std::to_string(seconds) +
           " seconds extra time to play in any level.";
}

int bonusSecondsFromStore(int stored) {
    return std::clamp(stored, 0, kMaxBonusSeconds);
}

std::vector<SeriesNote> notificationSeries(int waitMs, int repeat, int baseId) {
    std::vector<SeriesNote> series;
    if (repeat <= 0) return series;
    const int step = waitMs / 1000;
    // Six hours and eight repeats give 21600, 43200 and so on up to 172800 seconds, counted from
    // one common moment.
    for (int i = 1; i <= repeat; ++i) series.push_back({baseId + i, step * i});
    return series;
}

}  // namespace glimmer
