/*
 * Copies the dressed template under a parent, with parenting, position and unit scale all set
 * while the build scope is still open. The factory must be set, since calling an empty
 * std::function throws.
 */
#include "board/PieceTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace glimmer {

engine::GameObject& PieceTemplate::instantiate(engine::GameObject& parent, engine::Vec3 localPosition) const {
    engine::Scene& scene = parent.scene();
    engine::Scene::BuildScope scope(scene);
    engine::GameObject& piece = build(scene, *this);
    piece.setParent(&parent, false);
    piece.transform().setLocalPosition(localPosition);
    piece.transform().setLocalScale({1, 1, 1});
    return piece;
}

}  // namespace glimmer
