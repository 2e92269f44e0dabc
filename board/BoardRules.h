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
/// chainBonus) and from the members alone: whether it clears, the points of its own members and its
/// bonus (frozen members thaw for nothing), and the power kind one plain piece would become (0: none).
/// A power member's blast is not counted here: releasePreview counts it, from the board.
/// `kinds` are the members' kinds in chain order.
struct ChainPreview {
    bool clears = false;
    int points = 0;
    int makesPower = 0;
};
ChainPreview chainPreview(const int* kinds, int length);

/// Points each piece a power's blast takes gives.
inline constexpr int kBlastPiecePoints = 20;

/// Whether a power of `kind` going off at `centre` takes the piece at `p`: the 3 x 3 block (area), the
/// column or the row by `vertical` (line), the row and the column (cross). A piece being cleared already
/// (`pClearing`, the power itself included) is taken again by the area and cross powers, so one that has
/// not scored yet scores the blast's points instead of its own; the line power leaves it alone.
bool blastTakes(int kind, GridPos centre, bool vertical, GridPos p, bool pClearing);

/// A piece as the board lists it, for releasePreview.
struct BoardPiece {
    GridPos at;
    int kind = 0;           // PieceKind: -1 frozen, 0 plain, 1 area, 2 line, 3 cross
    bool vertical = false;  // a line power's direction
    bool clearing = false;  // being cleared already, by an earlier chain; it scores for that one
};

/// chainPreview with the exact points letting go of `chain` scores on `board`: the members' points and
/// bonus, and every piece that the blasts of the power members, and of the powers those reach in turn,
/// take (blastTakes). `board` lists the pieces in the board's order, the order they act in each frame:
/// a piece reached by a blast acts in the same frame when it comes later in that order, else in the
/// next, and what a piece scores is what it holds when it acts. `chain` holds indices into `board`.
/// Not counted: the bonus power piece, drawn at random only at the release (a blast that reaches it
/// sets it off too).
ChainPreview releasePreview(const BoardPiece* board, int pieces, const int* chain, int length);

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
