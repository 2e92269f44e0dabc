#pragma once
// Fruit: one coloured star on the board. It holds the piece's grid place, colour type and kind, keeps
// its selection look in step with the chain, and carries the piece from being marked for clearing to
// being gone: its power fires, it is scored and hidden, its place is queued for refill and the rows
// above it are lowered, and the engine removes it 0.5 s after clearing.
#include <array>
#include <vector>

#include "board/BoardRules.h"
#include "board/SceneTemplate.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

/// Kinds of piece (`Fruit::FruitPower`).
enum PieceKind : int { kFrozen = -1, kPlain = 0, kAreaPower = 1, kLinePower = 2, kCrossPower = 3 };

class fruitSpawn;

class Fruit : public engine::Component {
public:
    // Slots of FruitPowerEffect.
    static constexpr int kFrozenOverlay = 0, kSelectedLook = 1, kFrozenSelectedLook = 2, kThawBurst = 6;

    GridPos positionMap;
    int type = 1;
    int FruitPower = kPlain;
    std::array<engine::Color, 7> scoreColors{};
    // [0] frozen overlay, [1] selected highlight, [2] frozen selected highlight: children of the piece,
    // shown and hidden. [3], [4], [5] markers of power kinds 1, 2, 3 and [6] the thaw burst: templates.
    std::array<engine::Ref<engine::GameObject>, 3> FruitPowerEffect;
    std::array<SceneTemplate, 4> FruitPowerTemplates;  // slots 3..6
    engine::PooledVector<SceneTemplate> ScoreEffects;  // [0] -5, [1] 10, [2] 20 popups, [3] star burst
    std::array<SceneTemplate, 3> soundeff;             // sounds of power kinds 1, 2, 3
    float speed = 0;
    bool isSelected = false;
    bool isDestroy = false;
    bool UnFreeze = false;
    int Score = 10;
    bool spawn = false;
    bool des = false;
    float cd = 0;
    bool d = false;
    bool InviRenderer = false;
    bool verPower = false;
    /// The board that made this piece (its frame clips the piece's power markers); set by the board.
    engine::Ref<fruitSpawn> board;

    ~Fruit() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Selected();
    void UnSelected();
    /// Row bookkeeping: acts once, on the first frame at least 0.1 s after the piece was marked.
    void rePosmap();
    /// Colours the score popups for this piece's type (for the piece's animation).
    void setColor();

    void AddEffect(int power);
    void EffectSpawn(engine::GameObject& obj, int power);
    /// A power piece being cleared (area, line or cross; the others take nothing) marks the pieces its
    /// blast takes (blastTakes), each for kBlastPiecePoints.
    void blast();
    void addsoundeffect(const std::array<SceneTemplate, 3>& sound);
    /// Clears the marked piece once: removal in 0.5 s, hidden, popup, points, power sound.
    void DestroiFruit();

    engine::SpriteRenderer* renderer() const { return renderer_.get(); }
    engine::Rigidbody2D* body() const { return body_.get(); }

private:
    void show(int slot, bool visible);
    engine::Ref<engine::SpriteRenderer> renderer_;
    engine::Ref<engine::Rigidbody2D> body_;
    friend Fruit* fruitOf(const engine::Ref<engine::GameObject>& piece);
    friend Fruit* fruitOf(engine::GameObject* object);
    const engine::GameObject* listedOn_ = nullptr;  // the object under which fruitOf finds this piece
};

/// The Fruit of a listed piece, or nullptr when the engine has removed it. Found once through the
/// object's components, then from a table: powers and refills ask for every piece many times a frame.
Fruit* fruitOf(const engine::Ref<engine::GameObject>& piece);
Fruit* fruitOf(engine::GameObject* object);

}  // namespace glimmer
