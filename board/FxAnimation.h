#pragma once
// FxAnimation: plays short named clips on an effect object (a popup that pops in and fades, a burst that
// grows and fades): each clip eases the object's scale, opacity and height from one value to another
// over its length, and may raise an event at its end (ChipAnimationEvent receives those). A cross-fade
// blends the clip playing into the next over a given time.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace glimmer {

struct FxClip {
    std::string name;
    float length = 0.3f;  // seconds
    float scaleFrom = 1, scaleTo = 1;
    float alphaFrom = 1, alphaTo = 1;
    float rise = 0;          // world units moved up over the clip
    bool overshoot = false;  // ease out with a little overshoot (a pop), else ease out
    std::function<void(engine::GameObject&)> onEnd;  // the clip's end event
};

/// One clip sampled at `t` seconds: scale, opacity and height offset.
struct FxPose {
    float scale = 1, alpha = 1, rise = 0;
};
FxPose samplePose(const FxClip& clip, float t);
/// The smallest and largest scales `clip` passes through.
struct ScaleRange {
    float smallest = 1, largest = 1;
};
ScaleRange scalesOf(const FxClip& clip);
/// `a` blended into `b` by `w` (0..1).
FxPose blendPose(const FxPose& a, const FxPose& b, float w);

class FxAnimation : public engine::Component {
public:
    engine::PooledVector<FxClip> clips;  // pooled, as every popup of a cascade brings its own
    std::string playOnStart;             // empty: none

    void Start() override;
    void Update() override;

    /// Starts the clip at once; unknown names are ignored.
    void Play(const std::string& name);
    /// Blends from the clip playing into `name` over `seconds`.
    void CrossFade(const std::string& name, float seconds);
    const FxClip* current() const { return current_; }
    /// Opacity as of the last frame, for labels drawn over the effect.
    float alpha() const { return pose_.alpha; }

private:
    const FxClip* find(const std::string& name) const;
    void apply();

    const FxClip* current_ = nullptr;
    const FxClip* previous_ = nullptr;
    float time_ = 0, previousTime_ = 0, blend_ = 0, blendTime_ = 0;
    bool ended_ = false;
    FxPose pose_;
    engine::Vec3 baseScale_{1, 1, 1};
    engine::Vec3 basePosition_;
    engine::PooledVector<engine::SpriteRenderer*> renderers_;
    engine::PooledVector<float> baseAlpha_;
};

}  // namespace glimmer
