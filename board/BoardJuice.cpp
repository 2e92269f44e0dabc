/*
 * Turns what happens on the board into a flash, a camera shake, bursts and a finger line, once per
 * frame. The watchers compare the play state with what earlier frames left in fired_ and
 * lastChain_, and start the flash and shake through kick(), which only sets clocks and strengths.
 * settle() then moves the clocks on and writes the camera and the flash. Start has to store the
 * camera's rest first, since a shake is placed from it.
 */
#include "board/BoardJuice.h"

#include <algorithm>
#include <cmath>

#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/ReducedMotion.h"
#include "board/fruitSpawn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace glimmer {

namespace {
constexpr float kShakeSeconds = 0.22f;
constexpr float kFlashSeconds = 0.18f;
constexpr float kBurstSeconds = 0.45f;
constexpr int kBurstsPerFrame = 3;
}  // namespace

engine::Vec2 shakeOffset(float t, float length, float amplitude) {
    if (t < 0 || t >= length || length <= 0) return {0, 0};
    const float fade = 1 - t / length;
    return {amplitude * fade * std::sin(t * 95.0f), amplitude * fade * 0.6f * std::cos(t * 71.0f)};
}

void BoardJuice::Start() {
    if (engine::Camera* cam = camera.get()) cameraRest_ = cam->transform().localPosition();
    if (engine::GameObject* line = fingerLine.get()) line->setActive(false);
    fired_.reserve(64);
}

// A running effect restarts at the stronger of the two strengths, so a long chain's 0.7 doesn't
// dim a power's 1.
void BoardJuice::kick(float strength) {
    flashClock_ = 0;
    flashStrength_ = std::max(flashStrength_, strength);
    if (ReducedMotion::on()) return;
    shakeClock_ = 0;
    shakeAmplitude_ = std::max(shakeAmplitude_, 0.07f * strength);
}

void BoardJuice::watchPowers() {
    // A piece that leaves the board is forgotten with it.
    if (!fired_.empty())
        std::erase_if(fired_, [](const void* p) {
            // Compares addresses only, as the piece may be gone. Left in the list, an old address
            // reused by a new piece would keep that piece from bursting.
            for (const auto& entry : GlobalValues::FruitMap)
                if (entry.get() == p) return false;
            return true;
        });
    int bursts = 0;
    for (const auto& entry : GlobalValues::FruitMap) {
        engine::GameObject* piece = entry.get();
        const Fruit* f = piece ? piece->get<Fruit>() : nullptr;
        if (!f || !f->des || f->FruitPower < kAreaPower || f->FruitPower > kCrossPower) continue;
        if (std::find(fired_.begin(), fired_.end(), piece) != fired_.end()) continue;
        // Noted before the limit below is tested, so a fourth power in this frame is not taken as
        // new in the next.
        fired_.push_back(piece);
        if (bursts++ == 0) kick(1);
        // A cascade sets off many powers in one frame; a few bursts read as many, and cost a few.
        if (bursts > kBurstsPerFrame || ReducedMotion::on()) continue;
        if (engine::GameObject* b = burst.instantiate(piece->transform().position())) {
            if (const fruitSpawn* board = f->board.get()) board->clipToBoard(*b);
            engine::Destroy(*b, kBurstSeconds);
        }
    }
}

// Works on the step between frames: 7 links then 0 kicks, while a chain wound back one link a
// frame reaches 0 from 1 and does not.
void BoardJuice::watchChain() {
    const std::size_t now = GlobalValues::FruitSelect.size();
    // Let go of a long chain: it clears, always.
    if (now == 0 && lastChain_ >= static_cast<std::size_t>(longChain)) kick(0.7f);
    lastChain_ = now;
}

void BoardJuice::followFinger() {
    engine::GameObject* line = fingerLine.get();
    if (!line) return;
    engine::GameObject* last =
        GlobalValues::FruitSelect.empty() ? nullptr : GlobalValues::FruitSelect.back().get();
    const engine::Camera* cam = camera.get();
    if (!last || !cam || !engine::Input::pointerHeld() || GlobalValues::isPause) {
        if (line->activeSelf()) line->setActive(false);
        return;
    }
    const engine::Vec3 from = last->transform().position();
    const engine::Vec3 to = cam->screenToWorld(engine::Input::pointerPosition());
    const engine::Vec2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 0.05f) {
        if (line->activeSelf()) line->setActive(false);
        return;
    }
    // The art lies along x, one world unit long: stretched along it, never across.
    line->transform().setLocalPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, -1.5f});
    // From (0, 0) to (3, 4) the line is 5 long, centred on (1.5, 2) and turned about 53 degrees.
    line->transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.2957795f});
    line->transform().setLocalScale({length, 1, 1});
    if (!line->activeSelf()) line->setActive(true);
}

void BoardJuice::settle() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (engine::Camera* cam = camera.get(); cam && shakeClock_ >= 0) {
        shakeClock_ += dt;
        // At the full length the offset is exactly (0, 0), so the camera is back at rest before
        // the clock is switched off.
        const engine::Vec2 o = shakeOffset(shakeClock_, kShakeSeconds, shakeAmplitude_);
        cam->transform().setLocalPosition({cameraRest_.x + o.x, cameraRest_.y + o.y, cameraRest_.z});
        if (shakeClock_ >= kShakeSeconds) {
            shakeClock_ = -1;
            shakeAmplitude_ = 0;
        }
    }
    if (engine::Image* f = flash.get(); f && flashClock_ >= 0) {
        flashClock_ += dt;
        const float left = std::max(0.0f, 1 - flashClock_ / kFlashSeconds);
        f->color.a = 0.35f * flashStrength_ * left;
        if (left <= 0) {
            flashClock_ = -1;
            flashStrength_ = 0;
        }
    }
}

void BoardJuice::Update() {
    watchPowers();
    watchChain();
    followFinger();
    // Last, so a kick from this frame's watchers shows in the same frame.
    settle();
}

}  // namespace glimmer
