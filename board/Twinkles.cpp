/*
 * Runs a two-state cycle on one clock: wait for pause seconds, then show one sparkle for length
 * seconds, then move on to the next in the list. place picks its spot once per twinkle, and show
 * sets scale and alpha once per step. The clock restarts at each change of state, so the two
 * durations never overlap.
 */
#include "board/Twinkles.h"

#include <cmath>

#include "board/ReducedMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

namespace {
constexpr float kStepsPerSecond = 10;

// How strongly a sparkle shows at step `step` of a twinkle `length` seconds long: in, full, out.
float strengthAt(int step, float length) {
    // The half step samples the middle of each step. For 0.5 seconds there are five, at t = 0.1,
    // 0.3, 0.5, 0.7 and 0.9, giving strengths of about 0.31, 0.81, 1, 0.81 and 0.31.
    const float t = (static_cast<float>(step) + 0.5f) / (length * kStepsPerSecond);
    return std::sin(std::min(t, 1.0f) * 3.14159265f);
}

float scaleFor(float size, float strength) {
    return size * (0.4f + 0.6f * strength);
}
}  // namespace

// Uses the same helpers as Update, so the list agrees with the scales that show sets.
std::vector<float> Twinkles::scalesShown() const {
    std::vector<float> scales;
    for (int step = 0; static_cast<float>(step) < length * kStepsPerSecond; ++step)
        scales.push_back(scaleFor(size, strengthAt(step, length)));
    return scales;
}

void Twinkles::Start() {
    random_.seed(seed);
    for (auto& s : sparkles)
        if (engine::GameObject* o = s.get()) o->setActive(false);
}

void Twinkles::place(engine::GameObject& sparkle) {
    std::uniform_real_distribution<float> unit(0, 1);
    // Braced initialisers are evaluated left to right, so x takes the first draw and y the second,
    // which keeps the places repeatable for a seed.
    const engine::Vec2 at{area.x + area.w * unit(random_), area.y + area.h * unit(random_)};
    if (auto* rect = sparkle.get<engine::UIRect>()) {
        rect->anchoredPosition = at;
    } else {
        const engine::Vec3 old = sparkle.transform().localPosition();
        sparkle.transform().setLocalPosition({at.x, at.y, old.z});
    }
}

void Twinkles::show(engine::GameObject& sparkle, float strength) {
    const float grow = scaleFor(size, strength);
    sparkle.transform().setLocalScale({grow, grow, 1});
    if (auto* r = sparkle.get<engine::SpriteRenderer>()) r->color.a = strength;
    if (auto* i = sparkle.get<engine::Image>()) i->color.a = strength;
}

void Twinkles::Update() {
    if (sparkles.empty()) return;
    engine::GameObject* sparkle = sparkles[next_ % sparkles.size()].get();
    // Checked in every Update, so switching it on in mid-twinkle hides the sparkle at once;
    // switching it off starts a full wait.
    if (ReducedMotion::on()) {
        if (sparkle && twinkling_) sparkle->setActive(false);
        twinkling_ = false;
        clock_ = 0;
        return;
    }
    clock_ += engine::Time::deltaTime();
    if (!twinkling_) {
        if (clock_ < pause) return;
        clock_ = 0;
        twinkling_ = true;
        // No real step equals -1, so step 0 is drawn in the same frame the sparkle appears.
        step_ = -1;
        if (sparkle) {
            place(*sparkle);
            sparkle->setActive(true);
        }
    }
    if (!sparkle) return;
    if (clock_ >= length) {
        sparkle->setActive(false);
        twinkling_ = false;
        clock_ = 0;
        ++next_;
        return;
    }
    // Truncation picks the step: 0.25 seconds in is step 2. A long frame may jump over steps.
    const int step = static_cast<int>(clock_ * kStepsPerSecond);
    if (step == step_) return;  // the look changes in steps, not every frame
    step_ = step;
    show(*sparkle, strengthAt(step, length));
}

}  // namespace glimmer
