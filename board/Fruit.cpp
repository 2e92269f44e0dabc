/*
 * Runs a piece from selection to removal, with GlobalValues::FruitMap as the list all pieces
 * share. Setting isDestroy starts the clearing: the piece's next Update fires its blast, scores
 * and hides it and schedules its removal, and a little later rePosmap queues its place, lowers the
 * column and takes it off the list. A blast only marks other pieces, so a power it reaches fires
 * from its own Update, which is how chain reactions spread. fruitOf answers from a table that a
 * piece must leave before it dies.
 */
#include "board/Fruit.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "board/GlobalValues.h"
#include "board/Scores.h"
#include "board/fruitSpawn.h"
#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace glimmer {

namespace {

// Pooled: pieces come and go all through a cascade, each listed once.
using FruitTable =
    std::unordered_map<const engine::GameObject*, Fruit*, std::hash<const engine::GameObject*>,
                       std::equal_to<>,
                       engine::PoolAllocator<std::pair<const engine::GameObject* const, Fruit*>>>;

FruitTable& listedFruits() {
    static FruitTable table;
    return table;
}

void unlist(const engine::GameObject*& on, const Fruit* fruit) {
    if (!on) return;
    auto& table = listedFruits();
    // The entry goes only if it still names this Fruit, so another one listed under the same
    // object stays. Clearing `on` makes a second call, from the destructor after OnDestroy, do
    // nothing.
    if (auto it = table.find(on); it != table.end() && it->second == fruit) table.erase(it);
    on = nullptr;
}

}  // namespace

Fruit* fruitOf(const engine::Ref<engine::GameObject>& piece) {
    return fruitOf(piece.get());
}

Fruit* fruitOf(engine::GameObject* object) {
    // This check comes before the table, so a destroyed object gives nullptr even while its entry
    // is still there.
    if (!object || object->destroyed()) return nullptr;
    auto& table = listedFruits();
    if (auto it = table.find(object); it != table.end()) return it->second;
    Fruit* fruit = object->get<Fruit>();
    if (fruit) {
        unlist(fruit->listedOn_, fruit);
        table[object] = fruit;
        fruit->listedOn_ = object;
    }
    return fruit;
}

Fruit::~Fruit() {
    unlist(listedOn_, this);
}

void Fruit::OnDestroy() {
    unlist(listedOn_, this);
}

void Fruit::Awake() {
    renderer_ = gameObject().get<engine::SpriteRenderer>();
    body_ = gameObject().get<engine::Rigidbody2D>();
}

void Fruit::Start() {
    if (FruitPower == kFrozen) show(kFrozenOverlay, true);
    isSelected = false;
    isDestroy = false;
}

void Fruit::Update() {
    // Kept for OnCollisionEnter2D, which works from the speed of the last Update and not from the
    // body's velocity at the contact.
    if (auto* b = body_.get()) speed = b->velocity().y;
    // Once DestroiFruit has hidden the piece this must stop, or UnSelected would switch the sprite
    // on again.
    if (!InviRenderer) {
        if (isSelected)
            Selected();
        else
            UnSelected();
    }
    // Runs before the clearing below, so a new line power has its direction before it can blast.
    AddEffect(FruitPower);
    if (isDestroy) {
        // An area or cross blast also takes its own piece and sets its Score to 20, so it must
        // come before DestroiFruit adds that Score. des is set last because DestroiFruit returns
        // at once when it is true.
        if (!des) {
            blast();  // a power piece takes its area, line or cross with it
            DestroiFruit();
            des = true;
        }
        cd += engine::Time::deltaTime();
        rePosmap();
    }
}

void Fruit::show(int slot, bool visible) {
    engine::GameObject* object = FruitPowerEffect[slot].get();
    if (object && object->activeSelf() != visible) object->setActive(visible);
}

void Fruit::Selected() {
    if (auto* r = renderer_.get()) r->setEnabled(false);
    if (FruitPower != kFrozen) show(kSelectedLook, true);
    if (FruitPower == kFrozen) {
        show(kFrozenSelectedLook, true);
        show(kFrozenOverlay, false);
    }
}

void Fruit::UnSelected() {
    if (FruitPower == kFrozen) show(kFrozenOverlay, true);
    if (auto* r = renderer_.get()) r->setEnabled(true);
    show(kSelectedLook, false);
    show(kFrozenSelectedLook, false);
}

void Fruit::rePosmap() {
    if (cd < 0.1f || d) return;
    d = true;
    fruitSpawn::DestroyListPos.push_back(positionMap);
    const float height = transform().position().y;
    ObjectList& map = GlobalValues::FruitMap;
    for (const auto& entry : map) {
        Fruit* p = fruitOf(entry);
        // Pieces being cleared keep their row; the others at or above this height drop by one for
        // each piece cleared below them. If rows 2 and 3 clear, the piece of row 4 is lowered
        // twice and ends in row 2.
        if (!p || p->isDestroy || p->positionMap.x != positionMap.x) continue;
        if (p->transform().position().y >= height) p->positionMap.y -= 1;
    }
    engine::GameObject* self = &gameObject();
    // The object lives on until its delayed removal, but from here blasts and row changes no
    // longer see it.
    std::erase_if(map, [self](const engine::Ref<engine::GameObject>& r) { return r.get() == self; });
}

void Fruit::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject.get();
    engine::Rigidbody2D* b = body_.get();
    if (!other || !b) return;
    const engine::Vec2 push{0, landingPush(speed)};
    if (other->name() == "root") b->AddForce(push, engine::ForceMode::Force);
    if (other->name().find("fruit") != std::string::npos) b->AddForce(push, engine::ForceMode::Force);
}

void Fruit::setColor() {
    for (std::size_t i = 0; i < ScoreEffects.size(); ++i) {
        // The -5 popup and the star burst keep their own colours.
        if (i == 0 || i == 3) {
            engine::logDebug("no color");
        } else {
            engine::logDebug("change color");
            if (isColourType(type)) ScoreEffects[i].color = scoreColors[type - 1];
        }
    }
}

void Fruit::AddEffect(int power) {
    if (power > 0 && !spawn) {
        EffectSpawn(gameObject(), FruitPower);
        spawn = true;
    }
    // A flag is needed because DestroyFruit has already made the piece plain, so FruitPower no
    // longer tells that it was frozen.
    if (UnFreeze) {
        EffectSpawn(gameObject(), kFrozen);
        UnFreeze = false;
    }
}

void Fruit::EffectSpawn(engine::GameObject& obj, int power) {
    // Kinds 1, 2, 3 map to slots 3, 4, 5 and the thaw burst to 6; templates start at slot 3, so a
    // cross power (3) uses slot 5, template 2.
    int slot = power + 2;
    bool turnable = false;
    if (power == kFrozen) {
        slot = kThawBurst;
    } else if (power == kLinePower) {
        // The flag is shared by all pieces, so successive line powers alternate between column and
        // row.
        PlayerInfo::verPowerup = !PlayerInfo::verPowerup;
        verPower = PlayerInfo::verPowerup;
        turnable = true;
    }
    if (slot < 3 || slot > 6) return;
    const engine::Vec3 at = obj.transform().position();
    engine::GameObject* copy = FruitPowerTemplates[slot - 3].instantiate({at.x, at.y, -1}, &obj);
    if (!copy) return;
    copy->transform().setLocalScale({1, 1, 1});
    copy->transform().setLocalPosition({0, 0, -1});
    if (const fruitSpawn* b = board.get()) b->clipToBoard(*copy);
    if (turnable && !verPower) copy->transform().setLocalEulerAngles({0, 0, 90});
    if (power == kFrozen) engine::Destroy(*copy, 0.5f);
}

void Fruit::blast() {
    for (const auto& entry : GlobalValues::FruitMap) {
        Fruit* p = fruitOf(entry);
        // The test is not given the kind of p, so a frozen piece in reach is cleared outright, not
        // thawed.
        if (!p || !blastTakes(FruitPower, positionMap, verPower, p->positionMap, p->isDestroy)) continue;
        p->Score = kBlastPiecePoints;
        p->isDestroy = true;
    }
}

void Fruit::addsoundeffect(const std::array<SceneTemplate, 3>& sound) {
    if (!TraverseScreenScript::isMusic || FruitPower < 1 || FruitPower > 3) return;
    if (engine::GameObject* copy = sound[FruitPower - 1].instantiate(transform().position()))
        engine::Destroy(*copy, 1.2f);
}

void Fruit::DestroiFruit() {
    if (des) return;
    // The delay must stay longer than the 0.1 s rePosmap waits for, or the piece would go before
    // its place is queued and its column lowered.
    engine::Destroy(gameObject(), 0.5f);
    InviRenderer = true;
    // Its look is no longer updated, so the selection outline and glow are put away with the piece.
    show(kSelectedLook, false);
    show(kFrozenSelectedLook, false);
    static const SceneTemplate none;
    const engine::Color colour = isColourType(type) ? scoreColors[type - 1] : engine::Color::white();
    Scores::ScoreEffectSpawn(Score, gameObject(), ScoreEffects,
                             ScoreEffects.size() > 3 ? ScoreEffects[3] : none, colour);
    // The popup above is given the full Score even when the level score stops at 0: a -5 piece at
    // score 3 leaves 0.
    GlobalValues::Score = addPiecePoints(GlobalValues::Score, Score);
    addsoundeffect(soundeff);
}

}  // namespace glimmer
