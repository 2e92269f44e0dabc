/*
 * Turns a template slot into a live object. Both public forms end in make, which builds, places,
 * parents and then dresses the copy inside one build scope.
 */
#include "board/SceneTemplate.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

engine::GameObject* SceneTemplate::instantiate(engine::Vec3 position, engine::GameObject* parent) const {
    return make(&position, parent);
}

engine::GameObject* SceneTemplate::instantiate() const {
    return make(nullptr, nullptr);
}

engine::GameObject* SceneTemplate::make(const engine::Vec3* position, engine::GameObject* parent) const {
    if (!*this) return nullptr;
    engine::Scene& scene = parent ? parent->scene() : engine::Engine::current().activeScene();
    engine::Scene::BuildScope scope(scene);  // dressed before its Awake and its first OnEnable
    engine::GameObject& root = (*build)(scene);
    if (position) root.transform().setPosition(*position);
    // The world position is set before parenting and kept through it, so the parent's own offset
    // or scale does not move the copy.
    if (parent) root.setParent(parent, true);
    if (auto* renderer = root.get<engine::SpriteRenderer>()) renderer->color = color;
    // Without a clip on the template, the source keeps what the factory gave it.
    if (clip)
        if (auto* source = root.get<engine::AudioSource>()) source->setClip(clip);
    return &root;
}

}  // namespace glimmer
