/*
 * Fills the board at the start of a level and refills it as pieces are cleared. Awake chooses the
 * theme's sprites, Start empties the shared lists, builds the grid and then makes some pieces
 * special, and each later Update serves at most one place from DestroyListPos. One template,
 * `fruits`, is redressed before each copy, and each new piece passes through placeOnBoard, which
 * enters it in GlobalValues::FruitMap. The level's colours and special counts must be in
 * GlobalValues before Start runs, because it reads them while building.
 */
#include "board/fruitSpawn.h"

#include <algorithm>
#include <string>

#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace glimmer {

namespace {

void setSprite(engine::GameObject* object, const engine::Sprite& sprite) {
    if (!object) return;
    if (auto* r = object->get<engine::SpriteRenderer>()) r->sprite = sprite;
}

// Recursive rather than with a list of its own: a piece's tree is three levels deep, and a refill
// clips one every frame.
void clipTree(engine::GameObject& object, const engine::Rect& clip) {
    for (const auto& component : object.components())
        if (auto* r = dynamic_cast<engine::SpriteRenderer*>(component.get())) r->clip = clip;
    for (engine::GameObject* child : object.children()) clipTree(*child, clip);
}

// Clamps the column so that it can index localposx and posy: -2 becomes 0, and anything from
// kColumns up becomes the last column.
int columnOf(GridPos p) {
    const int x = static_cast<int>(p.x);
    return x < 0 ? 0 : x >= kColumns ? kColumns - 1 : x;
}

}  // namespace

void fruitSpawn::Awake() {
    if (themeData.empty()) {
        engine::logError("board: no theme art configured");
        return;
    }
    int t = PlayerInfo::currLoadedtheme;
    if (t < 0 || t >= static_cast<int>(themeData.size())) {
        engine::logWarning("board: there is no theme " + std::to_string(t) + "; showing theme 0");
        t = 0;
    }
    const themes& theme = themeData[t];
    if (auto* bg = gameBackground.get()) bg->sprite = theme.themeBackground;
    if (auto* fg = gameForeground.get()) fg->sprite = theme.themeForeground;
    // With fewer than two outline sprites the ordinary sprites stand in for the whole set. With
    // two or more, a colour missing from the list gets an empty sprite instead.
    const bool outlines = theme.themeSpriteStroke.size() >= 2;
    for (std::size_t i = 0; i < 7; ++i) {
        fruitsSpriteShawdow[i] =
            i < theme.themeSpriteShadow.size() ? theme.themeSpriteShadow[i] : engine::Sprite{};
        if (outlines)
            fruitsSpriteStrocke[i] =
                i < theme.themeSpriteStroke.size() ? theme.themeSpriteStroke[i] : engine::Sprite{};
        else
            fruitsSpriteStrocke[i] = fruitsSpriteShawdow[i];
    }
}

// With no boardClip set, the object is left as it was.
void fruitSpawn::clipToBoard(engine::GameObject& root) const {
    if (boardClip) clipTree(root, *boardClip);
}

void fruitSpawn::placeOnBoard(engine::GameObject& piece) {
    clipToBoard(piece);
    // The link back to the board lets Scores::ScoreEffectSpawn clip a piece's popup and burst to
    // the same frame.
    if (Fruit* f = piece.get<Fruit>()) f->board = *this;
    GlobalValues::FruitMap.push_back(piece);
}

int fruitSpawn::drawType() {
    return typeFor(engine::Random::range(0, 5));
}

// k is an index into the five colours, 0 to 4. With the initial list, k = 4 asks for colour 8,
// which has no sprite, so another type is drawn. The warning is given once per board component,
// since the same colour can come up on many draws.
int fruitSpawn::typeFor(int k) {
    const ColourList& colours = *GlobalValues::FruitCollect;
    const int type = drawnType(colours, k);
    if (type != colours[k] && !warnedColour_) {
        warnedColour_ = true;
        engine::logWarning("board: colour " + std::to_string(colours[k]) +
                           " of the level has no sprite; drawing " + std::to_string(type) + " in its place");
    }
    return type;
}

void fruitSpawn::dress(PieceTemplate& objSpawn, int c) const {
    // Colour types count from 1 and the sprite arrays from 0, so type 3 uses index 2. An invalid
    // type falls back to 1 here because the copy needs some dressing, whereas redress leaves a
    // living piece untouched.
    if (!isColourType(c)) c = 1;
    objSpawn.sprite = fruitsSpriteShawdow[c - 1];
    objSpawn.frozenSelectSprite = fruitsSpriteStrocke[c - 1];
    objSpawn.selectSprite = fruitsSpriteStrocke[c - 1];
    objSpawn.type = c;
}

void fruitSpawn::redress(Fruit& piece, int c) const {
    if (!isColourType(c)) return;
    engine::GameObject& object = piece.gameObject();
    setSprite(&object, fruitsSpriteShawdow[c - 1]);
    setSprite(object.findChild("select"), fruitsSpriteStrocke[c - 1]);
    // The frozen look keeps its outline one level further down, on the first child, so that child
    // is dressed and not the holder.
    if (engine::GameObject* frozen = object.findChild("bingdongselected");
        frozen && !frozen->children().empty())
        setSprite(frozen->children().front(), fruitsSpriteStrocke[c - 1]);
    piece.type = c;
}

void fruitSpawn::Start() {
    // The list is class-wide and outlives the scene, so entries of an earlier level would
    // otherwise be counted as pieces of this one.
    GlobalValues::FruitMap.clear();
    DestroyListPos.clear();  // places left over from an earlier level are not this board's
    engine::GameObject* parent = screenscale.get();
    if (!parent || !fruits.build) {
        engine::logError("board: no board parent or piece template configured");
        return;
    }
    // Columns are filled one after another, bottom index first, so the piece at x, y lands at
    // FruitMap index x * kRows + y. Changing the loop order would give a seeded board a different
    // layout.
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            const int k = engine::Random::range(0, 5);
            engine::logDebug("temp is: " + std::to_string(k));
            dress(fruits, typeFor(k));
            fruits.positionMap = {static_cast<float>(x), static_cast<float>(y)};
            fruits.FruitPower = kPlain;
            engine::GameObject& piece = fruits.instantiate(*parent, {localposx[x], startHeight(y), -1});
            placeOnBoard(piece);
        }
    }
    // Each call converts plain pieces only, so no piece gets two kinds. When plain pieces run
    // short, the kinds placed last go without.
    addEffect(GlobalValues::FreezeFruit, kFrozen);
    addEffect(GlobalValues::TypePower1, kAreaPower);
    addEffect(GlobalValues::TypePower2, kLinePower);
    addEffect(GlobalValues::TypePower3, kCrossPower);
}

void fruitSpawn::addEffect(int c, int power) {
    ObjectList& map = GlobalValues::FruitMap;
    const int places = static_cast<int>(std::min<std::size_t>(map.size(), kBoardPlaces));
    for (int placed = 0; placed < c; ++placed) {
        // Counted again for each placement, because the random search below ends only if a plain
        // piece is left. With c = 3 and two plain pieces, two are placed and the third pass logs
        // "placed 2 of 3".
        int plain = 0;
        for (int i = 0; i < places; ++i)
            if (const Fruit* f = fruitOf(map[i]); f && f->FruitPower == kPlain) ++plain;
        if (plain == 0) {
            engine::logWarning("board: no plain piece left for special pieces of kind " +
                               std::to_string(power) + "; placed " + std::to_string(placed) + " of " +
                               std::to_string(c));
            return;
        }
        for (;;) {
            Fruit* f = fruitOf(map[engine::Random::range(0, places)]);
            if (!f || f->FruitPower != kPlain) continue;
            f->FruitPower = power;
            break;
        }
    }
}

void fruitSpawn::Update() {
    checkSpawn();
}

// Serves one queued place per call, so a large clear refills over several frames. posy counts the
// pieces already sent into each column during the current refill and is zeroed once the queue is
// found empty. Three places queued for column 2 are spawned with posy[2] at 0, 1 and 2 in turn.
void fruitSpawn::checkSpawn() {
    if (DestroyListPos.empty())
        posy.fill(0);
    else
        isSpawn = false;
    if (!isSpawn) {
        // Taken by value, so the place outlives the erase below.
        const GridPos place = DestroyListPos.front();
        FruitSpawn(fruits, place);
        posy[columnOf(place)] += 1;
        DestroyListPos.erase(DestroyListPos.begin());
        isSpawn = true;
    }
}

void fruitSpawn::FruitSpawn(PieceTemplate& objSpawn, GridPos posMap) {
    engine::GameObject* parent = screenscale.get();
    if (!parent || !objSpawn.build) return;
    const int x = columnOf(posMap);
    dress(objSpawn, drawType());
    // The new piece's row is the number of pieces FruitMap still lists in its column: with five
    // listed it becomes row 5, counting from 0. Cleared pieces must therefore have left the list
    // before their places are served, or the row comes out too high.
    int n = 0;
    for (const auto& entry : GlobalValues::FruitMap)
        if (const Fruit* f = fruitOf(entry); f && f->positionMap.x == static_cast<float>(x)) ++n;
    // The column's highest piece, cleared ones that are still there included: a new piece never starts
    // inside or under anything of its column.
    float highest = -1e9f;
    for (engine::GameObject* child : parent->children())
        if (const Fruit* f = fruitOf(child); f && f->positionMap.x == static_cast<float>(x))
            highest = std::max(highest, child->transform().localPosition().y);
    objSpawn.positionMap = {static_cast<float>(x), static_cast<float>(n)};
    objSpawn.FruitPower = kPlain;
    engine::GameObject& piece =
        objSpawn.instantiate(*parent, {localposx[x], spawnHeight(posy[x], highest), objSpawn.z});
    placeOnBoard(piece);
}

}  // namespace glimmer
