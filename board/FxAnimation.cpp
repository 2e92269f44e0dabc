/*
 * Start records the object's own scale, position and opacities, and apply sets them afresh from
 * those bases and the sampled pose, so clip values are relative and never build up. Play switches
 * at once, while CrossFade lets the old clip run on its own clock until the blend time is over.
 * current_ and previous_ point into clips, so that list must not change once a clip has started.
 */
#include "board/FxAnimation.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

FxPose samplePose(const FxClip& clip, float t) {
    // A clip without length is at its end at once, which also avoids dividing by zero.
    const float u = clip.length > 0 ? std::clamp(t / clip.length, 0.0f, 1.0f) : 1.0f;
    float e;
    if (clip.overshoot) {
        constexpr float c1 = 1.70158f, c3 = c1 + 1;  // ease-out-back
        const float v = u - 1;
        // This is 0 at u = 0 and 1 at u = 1 but peaks near 1.1 at about u = 0.58, so a scale going
        // from 0 to 1 briefly reaches 1.1.
        e = 1 + c3 * v * v * v + c1 * v * v;
    } else {
        e = 1 - (1 - u) * (1 - u);
    }
    FxPose p;
    p.scale = clip.scaleFrom + (clip.scaleTo - clip.scaleFrom) * e;
    // Opacity follows plain time u, not the eased e, so it fades evenly and does not overshoot.
    p.alpha = std::clamp(clip.alphaFrom + (clip.alphaTo - clip.alphaFrom) * u, 0.0f, 1.0f);
    p.rise = clip.rise * e;
    return p;
}

ScaleRange scalesOf(const FxClip& clip) {
    // Fine enough that an overshoot's peak is within a thousandth of its true height.
    constexpr int kSamples = 256;
    ScaleRange range{clip.scaleFrom, clip.scaleFrom};
    // An overshoot has its extreme inside the clip, so looking at the two ends alone would miss
    // it.
    for (int i = 1; i <= kSamples; ++i) {
        const float scale = samplePose(clip, clip.length * static_cast<float>(i) / kSamples).scale;
        range.smallest = std::min(range.smallest, scale);
        range.largest = std::max(range.largest, scale);
    }
    return range;
}

FxPose blendPose(const FxPose& a, const FxPose& b, float w) {
    w = std::clamp(w, 0.0f, 1.0f);
    return {a.scale + (b.scale - a.scale) * w, a.alpha + (b.alpha - a.alpha) * w,
            a.rise + (b.rise - a.rise) * w};
}

const FxClip* FxAnimation::find(const std::string& name) const {
    for (const FxClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void FxAnimation::Start() {
    baseScale_ = transform().localScale();
    basePosition_ = transform().localPosition();
    gameObject().getAllInChildren(renderers_, true);
    for (auto* r : renderers_) baseAlpha_.push_back(r->color.a);
    if (!playOnStart.empty()) Play(playOnStart);
    // Poses the object now, so it does not show its unscaled look until the first Update.
    apply();
}

void FxAnimation::Play(const std::string& name) {
    if (const FxClip* c = find(name)) {
        current_ = c;
        previous_ = nullptr;
        time_ = 0;
        ended_ = false;
    }
}

void FxAnimation::CrossFade(const std::string& name, float seconds) {
    const FxClip* c = find(name);
    if (!c) return;
    // With nothing playing this is null and the new clip starts unblended. A fade begun during
    // another drops the older of its two clips.
    previous_ = current_;
    previousTime_ = time_;
    current_ = c;
    time_ = 0;
    blend_ = 0;
    blendTime_ = seconds;
    ended_ = false;
}

void FxAnimation::Update() {
    if (!current_) return;
    const float dt = engine::Time::deltaTime();
    time_ += dt;
    previousTime_ += dt;
    blend_ += dt;
    apply();
    if (!ended_ && time_ >= current_->length) {
        // Set before the event, because onEnd may start another clip, which resets the flag;
        // setting it afterwards would swallow that clip's own end event.
        ended_ = true;
        if (current_->onEnd) current_->onEnd(gameObject());  // may start another clip or remove the object
    }
}

void FxAnimation::apply() {
    if (!current_) return;
    pose_ = samplePose(*current_, time_);
    // A blend time of 0 fails this test, so the division is never by zero.
    if (previous_ && blend_ < blendTime_)
        pose_ = blendPose(samplePose(*previous_, previousTime_), pose_, blend_ / blendTime_);
    transform().setLocalScale(baseScale_ * pose_.scale);
    transform().setLocalPosition({basePosition_.x, basePosition_.y + pose_.rise, basePosition_.z});
    for (std::size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->color.a = baseAlpha_[i] * pose_.alpha;
}

}  // namespace glimmer
