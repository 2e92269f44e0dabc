/*
 * Turns clip-end events into actions on the component's own object: a cross-fade, ignored when it
 * has no FxAnimation, or its removal.
 */
#include "board/ChipAnimationEvent.h"

#include "board/FxAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace glimmer {

void ChipAnimationEvent::PlayAnimation(const std::string& name) {
    if (auto* animation = gameObject().get<FxAnimation>()) animation->CrossFade(name, 0.2f);
}

void ChipAnimationEvent::DestroySelf() {
    engine::Destroy(gameObject());
}

void ChipAnimationEvent::SoundShot(const std::string&) {}

}  // namespace glimmer
