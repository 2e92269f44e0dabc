#pragma once
// The board's rules as plain arithmetic: points by chain length, whether a chain clears, neighbours and
// line angles on the grid, power areas, where pieces start, and the select-sound cycle. The components
// of board/ read the scene, call these and act; tests check them without an engine.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace glimmer {

/// Grid place of a piece: x the column 0..6, y the row from the bottom. Both hold whole numbers.
using GridPos = engine::Vec2;

inline constexpr int kColumns = 7;
inline constexpr int kRows = 7;
inline constexpr int kBoardPlaces = kColumns * kRows;

/// Points each cleared member of a chain of `length` gives: -5 for 2, 10 for 3 to 5, 20 for 6 and
/// more, 0 otherwise.
int pointsPerPiece(int length);

/// Whether a released chain of `length` members, `plain` of which are plain pieces, clears.
bool chainClears(int length, int plain);

/// Index of the chain-clear sound for a chain of `length` (2 -> 0 ... 6 -> 4, 7 and more -> 5); -1
/// when a chain that short plays nothing.
int chainSoundIndex(int length);

/// The long-chain reward: bonus points, the power kind one plain piece becomes and the bonus popup
/// shown (0 or 1). A chain below 6 gets none (points 0, kind 0, popup -1).
struct ChainBonus {
    int points = 0;
    int kind = 0;
    int popup = -1;
};
ChainBonus chainBonus(int length);

/// What releasing a chain now would give, from the rules above (chainClears, pointsPerPiece,
/// chainBonus): whether it clears, the points of its own members and its bonus (frozen members thaw for
/// nothing), the power kind one plain piece would become (0: none), and whether a power member would
/// blast, which clears more pieces for 20 each on top. `kinds` are the members' kinds in chain order.
struct ChainPreview {
    bool clears = false;
    int points = 0;
    int makesPower = 0;
    bool blasts = false;
};
ChainPreview chainPreview(const int* kinds, int length);

/// Score after adding `points`; a piece's points never leave the level score below 0.
int addPiecePoints(int score, int points);

/// The 8 neighbours of `a` and `a` itself (distanceCheck).
bool isNeighbour(GridPos a, GridPos b);

/// Angle in degrees of the line from `selected` to `obj` (rotationz): 0 in one column, 90 in one row,
/// 45 or -45 on the diagonals.
float lineAngle(GridPos obj, GridPos selected);

/// Whether `p` lies in the 3 x 3 block around `centre` (the area power).
bool inArea(GridPos centre, GridPos p);
/// Whether `p` lies in the line a line power at `centre` clears: its column when `vertical`, else its
/// row.
bool inLine(GridPos centre, GridPos p, bool vertical);
/// Whether `p` lies in the row or the column of `centre` (the cross power).
bool inCross(GridPos centre, GridPos p);

/// Local height at which the starting board's piece of `row` is created.
float startHeight(int row);
/// Local height of the `k`-th refill piece (from 0) of a column within one refill wave.
float refillHeight(int k);
/// Gap kept between a new refill piece and the highest piece already in its column (local units).
inline constexpr float kRefillGap = 1.3f;
/// Local height at which the `k`-th refill piece of a wave is created in a column whose highest piece
/// stands at `highest` (local units; below the board's bottom for an empty column): the wave's own
/// height, but always above every piece of the column, so a new wave never starts under pieces of the
/// last one that are still falling and the column's rows keep the order of its heights.
float spawnHeight(int k, float highest);

/// Index of the score popup for a piece's points: 2 for 20, 1 for 10, 0 for anything else.
int scorePopupIndex(int points);

/// The select sound after a step forward and after a step back, for `count` sounds.
int nextSelectSound(int current, int count);
int previousSelectSound(int current);

/// Upward push a piece gets when it lands at vertical speed `speed` (negative while falling).
float landingPush(float speed);

/// The colour type drawn for entry `k` of a level's colour list. An entry outside 1..7 has no sprite,
/// so the first usable entry of the list stands in for it (type 1 when none is usable).
int drawnType(const std::array<std::int32_t, 5>& colours, int k);
/// Whether `type` has a sprite.
inline bool isColourType(int type) {
    return type >= 1 && type <= 7;
}

}  // namespace glimmer
