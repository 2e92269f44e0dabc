#pragma once
// What a clear feels like, with no rule or timing of the board touched: a burst where a power piece
// goes off, a short flash and a small shake for a power or a long chain, and a line from the chain's
// last Star to the finger. It only watches the play state (the chain, the pieces' marks) and draws;
// under reduced motion the shake and the bursts stay off. A burst's sparkles come from a generator of
// its own, so the board's seeded draws are the same with or without it.
#include <vector>

#include "board/SceneTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace glimmer {

/// The camera's offset `t` seconds into a shake of `length` seconds and `amplitude` world units: a
/// quick wobble that dies away, back to rest (0, 0) at the end.
engine::Vec2 shakeOffset(float t, float length, float amplitude);

class BoardJuice : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    SceneTemplate burst;                         // made where a power piece goes off; removes itself
    engine::Ref<engine::Image> flash;            // a screen-wide plain image, clear at rest
    engine::Ref<engine::GameObject> fingerLine;  // stretched from the last linked Star to the finger
    float fingerLineWidth = 0.3f;                // world units across
    int longChain = 6;                           // chains this long and longer shake and flash

    void Start() override;
    void Update() override;

private:
    void watchPowers();
    void watchChain();
    void followFinger();
    void kick(float strength);
    void settle();

    std::vector<const void*> fired_;  // pieces whose power has gone off, so each bursts once
    std::size_t lastChain_ = 0;
    float shakeClock_ = -1;  // seconds into the running shake; negative: none
    float shakeAmplitude_ = 0;
    float flashClock_ = -1;
    float flashStrength_ = 0;
    float restClock_ = 0;  // seconds before the next flash and shake may start
    std::vector<engine::Ref<engine::GameObject>> burstsAlive_;  // bursts still on screen
    engine::Vec3 cameraRest_;
};

}  // namespace glimmer
