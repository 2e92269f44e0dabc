#pragma once
// ChipAnimationEvent: receives the events an effect's animation raises at the end of its clips: hand
// over to another clip, remove the object, or a sound event, which is accepted and does nothing.
#include <string>

#include "platform/core/Component.h"

namespace glimmer {

class ChipAnimationEvent : public engine::Component {
public:
    /// Cross-fades the object's animation to the clip `name` over 0.2 seconds.
    void PlayAnimation(const std::string& name);
    /// Removes this component's own object.
    void DestroySelf();
    void SoundShot(const std::string& sound_name);
};

}  // namespace glimmer
