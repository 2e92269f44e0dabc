#pragma once
// Scores: what a released chain and a cleared piece show and give: the chain sound by length, the
// long-chain bonus with its popup and the conversion of one plain piece to a power piece, and the score
// popup and star burst of a cleared piece. Both operations are class-wide.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "board/SceneTemplate.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace glimmer {

class Scores : public engine::Component {
public:
    using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

    /// Chain sound, bonus points and conversion for a released chain of `temp` members. `soundeff[1]`
    /// is the chain sound object; `clearItemSoundFiles` the clips by chain length.
    static void ScoreBonusSpawn(const std::array<SceneTemplate, 2>& ObjAnimation, int temp,
                                std::vector<SceneTemplate>& soundeff, const Clips& clearItemSoundFiles);

    /// Score popup and star burst of the cleared piece `obj` worth `Scrore` points.
    static void ScoreEffectSpawn(int Scrore, engine::GameObject& obj, std::span<SceneTemplate> ObjAnimation,
                                 const SceneTemplate& StarEffect, engine::Color newColor);

    /// Turns a random plain piece of the board that is neither selected nor marked into power `kind`.
    /// Returns false, and logs, when the board holds no such piece.
    static bool convertRandomPlainPiece(int kind);
};

}  // namespace glimmer
