#pragma once
// PieceTemplate: the piece template of the board. The board builder dresses it in place (sprites,
// colour type, grid place, kind) and then copies it, so each copy carries the dressing of its moment.
#include <functional>

#include "board/BoardRules.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace glimmer {

struct PieceTemplate {
    engine::Sprite sprite;              // the piece's own sprite
    engine::Sprite selectSprite;        // sprite of the child "select"
    engine::Sprite frozenSelectSprite;  // sprite of the first child of "bingdongselected"
    int type = 1;
    GridPos positionMap;
    int FruitPower = 0;
    float z = -1;  // world depth of the template

    /// Builds one piece from the dressing; configured by the scene.
    std::function<engine::GameObject&(engine::Scene&, const PieceTemplate&)> build;

    /// A copy as a child of `parent` at `localPosition`, placed before its body is made, so the body
    /// starts in its column.
    engine::GameObject& instantiate(engine::GameObject& parent, engine::Vec3 localPosition) const;
};

}  // namespace glimmer
