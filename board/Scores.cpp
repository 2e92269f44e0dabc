/*
 * Gives the rewards of a released chain and the visuals of a cleared piece. The chain path plays a
 * sound, then shows a popup, adds points to GlobalValues::Score and converts a piece. The piece
 * path hides the piece's own sprite and hangs a popup and a burst on it. Both write the clip or
 * colour into the caller's template just before copying it, and the value stays there until the
 * next write.
 */
#include "board/Scores.h"

#include "board/BoardRules.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace glimmer {

namespace {

// A null piece fails first, so list entries that yield no Fruit are passed over. Pieces that
// already have a kind, such as frozen ones, fail the last test.
bool convertible(const Fruit* p) {
    return p && !p->isSelected && !p->isDestroy && p->FruitPower == kPlain;
}

}  // namespace

bool Scores::convertRandomPlainPiece(int kind) {
    const ObjectList& map = GlobalValues::FruitMap;
    // The draw repeats until it hits a fitting piece; on a board without one it would never end.
    bool any = false;
    for (const auto& entry : map) any = any || convertible(fruitOf(entry));
    if (!any) {
        engine::logWarning("no plain piece left to turn into a power piece");
        return false;
    }
    for (;;) {
        // Rejected draws also advance the random generator, so how many numbers one conversion
        // uses depends on the board.
        Fruit* p = fruitOf(map[engine::Random::range(0, static_cast<int>(map.size()))]);
        if (!convertible(p)) continue;
        p->FruitPower = kind;
        return true;
    }
}

void Scores::ScoreBonusSpawn(const std::array<SceneTemplate, 2>& ObjAnimation, int temp,
                             std::vector<SceneTemplate>& soundeff, const Clips& clearItemSoundFiles) {
    if (temp < 2) return;
    const int sound = chainSoundIndex(temp);
    // Muted music or a missing clip skips only the sound; the bonus below is still given.
    if (TraverseScreenScript::isMusic && soundeff.size() > 1 && sound >= 0 &&
        sound < static_cast<int>(clearItemSoundFiles.size())) {
        soundeff[1].clip = clearItemSoundFiles[sound];
        if (engine::GameObject* copy = soundeff[1].instantiate()) engine::Destroy(*copy, 1.2f);
    }
    const ChainBonus bonus = chainBonus(temp);
    if (bonus.popup < 0) return;
    if (engine::GameObject* popup = ObjAnimation[bonus.popup].instantiate()) engine::Destroy(*popup, 0.7f);
    // Points count even if the popup slot is not configured or no piece can be converted.
    GlobalValues::Score += bonus.points;
    convertRandomPlainPiece(bonus.kind);
}

void Scores::ScoreEffectSpawn(int Scrore, engine::GameObject& obj, std::span<SceneTemplate> ObjAnimation,
                              const SceneTemplate& StarEffect, engine::Color newColor) {
    const int i = scorePopupIndex(Scrore);
    if (auto* renderer = obj.get<engine::SpriteRenderer>()) renderer->setEnabled(false);
    const auto& children = obj.children();
    engine::GameObject* third = children.size() > 2 ? children[2] : nullptr;
    engine::GameObject* last = children.size() > 2 ? children.back() : nullptr;
    if (third) engine::Destroy(*third);
    // Both pointers are taken before either is destroyed. With three children, index 2 is also the
    // last, and the comparison stops a second Destroy; with five, indices 2 and 4 go.
    if (last && last != third) engine::Destroy(*last);
    const engine::Vec3 at = obj.transform().position();
    // Popups and bursts are drawn inside the board's frame only, like the pieces: a power that clears a
    // piece still above the frame shows nothing over the HUD.
    const Fruit* piece = obj.get<Fruit>();
    const fruitSpawn* board = piece ? piece->board.get() : nullptr;
    if (i < static_cast<int>(ObjAnimation.size())) {
        ObjAnimation[i].color = newColor;
        if (engine::GameObject* popup = ObjAnimation[i].instantiate(at, &obj); popup && board)
            board->clipToBoard(*popup);
    }
    if (engine::GameObject* burst = StarEffect.instantiate(at, &obj); burst && board)
        board->clipToBoard(*burst);
}

}  // namespace glimmer
