#pragma once
// The level scene's templates: the piece with its effect slots, popups and sounds, the link line, the
// bonus popups and the sound objects. Sizes are in the board parent's local units (a column step is
// about 0.67), except for the objects made in world space (line, bonus popups).
#include <array>
#include <string>
#include <vector>

#include "board/PieceTemplate.h"
#include "board/SceneTemplate.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ArtAhead.h"

namespace glimmer::prefabs {

/// Radius of a piece's collider: a little under half the narrowest column step, so neighbouring
/// columns never touch and each column stacks on its own.
inline constexpr float kPieceRadius = 0.32f;
/// Gravity on the pieces, in multiples of the world's: a refilled column is at rest within a second.
inline constexpr float kPieceGravity = 5.0f;
/// Mass of a piece in kilograms: the landing push (20 N per unit of impact speed, for one step) sends it
/// back up at about a fifth of the speed it landed with, a visible hop that dies out in a few frames.
inline constexpr float kPieceMass = 1.5f;

/// The piece template; its build makes a "fruit" object dressed as the template says.
PieceTemplate piece();
/// The link line between two linked pieces, `step` world units long (one column step on screen).
SceneTemplate line(float step);
/// The bonus popups of long chains ([0] for 6 to 9 members, [1] for 10 and more) at `at` (world).
std::array<SceneTemplate, 2> bonusPopups(engine::Vec3 at, float scale);
/// An object that plays `clip` once when it is made (a copy of it is removed after the sound).
SceneTemplate soundObject(const std::string& clip);

/// The burst where a power piece goes off: a star flare that grows and fades, `size` world units across.
SceneTemplate powerBurst(float size);
/// A hidden sparkle for the board's idle twinkles, `size` world units across.
engine::GameObject& boardSparkle(engine::Scene& scene, float size);
/// What the templates above show while a level plays and not before (a chain's glows, the markers,
/// bursts and score popups of the pieces, the link lines, a power's burst, the bonus popups, the idle
/// twinkles), for the level to make ahead (engine::ArtAhead). The sizes are those the scene gives
/// the templates: `boardScale` the board parent's, `lineStep` line()'s, `burstSize` powerBurst()'s,
/// `bonusScale` bonusPopups()'s, `sparkleSize` boardSparkle()'s, held at each of `sparkleScales`; and
/// `boardFrame` as a power's shake moves it. The art of powers, frozen pieces and long chains is made
/// once one is on the board or a chain is being drawn.
std::vector<engine::ShownArt> effectArt(float boardScale, float lineStep, float burstSize, float bonusScale,
                                        float sparkleSize, const std::vector<float>& sparkleScales,
                                        engine::SpriteRenderer& boardFrame);
/// The words the score and bonus popups show, for the level to set ahead.
std::vector<engine::ShownText> effectTexts();
/// The line from the chain's last Star to the finger: one world unit along x, `width` across.
engine::GameObject& fingerLine(engine::Scene& scene, float width);

}  // namespace glimmer::prefabs
