/*
 * Keeps the level's settings, the score and the lists of pieces as state shared by the whole
 * board. Awake must fill in the level's record before Start, which takes the countdown from
 * LimitTime and empties the score and the chain. Releasing a chain goes through DestroyFruit,
 * which marks or thaws the members and empties the chain; the points are added later, in each
 * marked piece's own Update.
 */
#include "board/GlobalValues.h"

#include "board/BoardRules.h"
#include "board/Fruit.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"

namespace glimmer {

ColourListRef::ColourListRef(std::shared_ptr<MapList> list, std::size_t index)
    : list_(std::move(list)), index_(index) {
    if (list_ && index_ < list_->size()) applied_ = (*list_)[index_].Fruits;
}

// The record is looked up by index on each use, so changes to the shared list show through.
// Without a list this is initialFruitCollect; if the list has become too short, it is the copy
// taken at construction.
ColourList& ColourListRef::operator*() const {
    if (!list_) return GlobalValues::initialFruitCollect;
    if (index_ < list_->size()) return (*list_)[index_].Fruits;
    return applied_;
}

void GlobalValues::setMapinf(int lv) {
    if (!Maps) return;
    Map* record = findMap(*Maps, lv);
    // An unknown level leaves all the values as they were.
    if (!record) return;
    TargetScore = record->TargetScore;
    LimitTime = record->LimitTime;
    FruitCollect = ColourListRef(Maps, static_cast<std::size_t>(record - Maps->data()));
    FreezeFruit = record->Freeze;
    TypePower1 = record->Power1;
    TypePower2 = record->Power2;
    TypePower3 = record->Power3;
    BestScore = record->HightScore;
}

// True means the piece may join: its place is not in the chain yet. Places are compared, not
// objects, and an object without a Fruit also gives true.
bool GlobalValues::CheckFruitSelect(const engine::GameObject& objfruit) {
    const Fruit* candidate = objfruit.get<Fruit>();
    if (!candidate) return true;
    for (const auto& member : FruitSelect) {
        const Fruit* m = fruitOf(member);
        if (m && m->positionMap == candidate->positionMap) return false;
    }
    return true;
}

void GlobalValues::SetScore(const ObjectList& listselect, engine::GameObject& obj) {
    if (Fruit* f = obj.get<Fruit>()) f->Score = pointsPerPiece(static_cast<int>(listselect.size()));
}

void GlobalValues::DestroyLines() {
    for (const auto& line : Lines)
        if (engine::GameObject* object = line.get()) engine::Destroy(*object);
}

void GlobalValues::DestroyFruit(const SceneTemplate& soundboli) {
    const int n = static_cast<int>(FruitSelect.size());
    int plain = 0;
    for (const auto& member : FruitSelect)
        if (const Fruit* f = fruitOf(member); f && f->FruitPower == kPlain) ++plain;
    if (chainClears(n, plain)) {
        for (const auto& member : FruitSelect) {
            Fruit* f = fruitOf(member);
            if (!f) continue;
            // A frozen member stays on the board as a plain piece and scores nothing. It is
            // deselected here because the loop further down only handles chains of up to 2.
            if (f->FruitPower == kFrozen) {
                f->UnFreeze = true;
                f->FruitPower = kPlain;
                f->isSelected = false;
                if (TraverseScreenScript::isMusic)
                    if (engine::GameObject* sound = soundboli.instantiate()) engine::Destroy(*sound, 1.2f);
            } else {
                // The whole chain's length counts, frozen members included: when a chain of 6 with
                // one frozen clears, the other five get 20 each.
                SetScore(FruitSelect, f->gameObject());
                f->isDestroy = true;
            }
        }
    }
    // A short chain is let go. Every member still there is deselected, even when the first one is
    // gone: otherwise the other would keep its selected look for good.
    if (n <= 2)
        for (const auto& member : FruitSelect)
            if (Fruit* f = fruitOf(member)) f->isSelected = false;
    // Must come last, as the loops above and SetScore read the chain.
    FruitSelect.clear();
}

void GlobalValues::Awake() {
    setMapinf(level);
}

void GlobalValues::Start() {
    Countdown = LimitTime;
    Score = 0;
    FruitSelect.clear();
    Lines.clear();
    isPause = false;
    isGameoverUI = false;
    isWinUI = false;
    cdstart = false;
}

// These values outlive a scene, so each keeps its last value until it is put back here.
void GlobalValues::resetAll() {
    level = 1;
    Maps.reset();
    TargetScore = 0;
    LimitTime = 0;
    // The 8 is outside the colour types 1 to 7, so drawnType replaces it with the first usable
    // entry, here 1.
    initialFruitCollect = {1, 2, 3, 4, 8};
    FruitCollect = ColourListRef();
    FreezeFruit = TypePower1 = TypePower2 = TypePower3 = 0;
    BestScore = Score = Stars = 0;
    Countdown = 0;
    cdstart = isPause = isGameoverUI = isWinUI = false;
    FruitMap.clear();
    FruitSelect.clear();
    Lines.clear();
}

}  // namespace glimmer
