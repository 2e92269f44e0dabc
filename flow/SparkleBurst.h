#pragma once
// The particles of a granted star: small stars that fly out from the parent's centre, shrink and fade,
// and then remove their object.
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

class SparkleBurst : public engine::Component {
public:
    /// The part of its size a spark loses on the way.
    static constexpr float kShrink = 0.6f;
    float lifetime = 0.9f;  // scaled seconds
    float distance = 150;   // reference units the sparks travel

    /// A spark: its image and the direction it flies in.
    struct Spark {
        engine::Ref<engine::UIRect> rect;
        engine::Ref<engine::Image> image;
        engine::Vec2 direction;
        float size = 40;
    };
    engine::PooledVector<Spark> sparks;  // pooled: a star granted in a cascade takes nothing from the heap

    void Start() override;
    void Update() override;

private:
    float age_ = 0;
};

}  // namespace glimmer
