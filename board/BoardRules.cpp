/*
 * Works out what a chain is worth, what a blast reaches and where pieces start, from the arguments
 * alone: nothing is kept between calls. releasePreview takes the chain's own result from
 * chainPreview, then plays the blasts through on a copy of the pieces' state. These rely on a
 * piece's kind being below zero when frozen, 0 when plain and 1 to 3 for an area, line or cross
 * power.
 */
#include "board/BoardRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmer {

int pointsPerPiece(int length) {
    if (length == 2) return -5;
    if (length >= 3 && length <= 5) return 10;
    if (length >= 6) return 20;
    return 0;
}

// Two links clear only if both are plain; from three on, any mix does.
bool chainClears(int length, int plain) {
    return (plain >= 2 && length >= 2) || length >= 3;
}

int chainSoundIndex(int length) {
    if (length < 2) return -1;
    return length >= 7 ? 5 : length - 2;
}

ChainBonus chainBonus(int length) {
    // Longest first: 15 would also pass the tests for 10 and 6.
    if (length >= 15) return {200, 3, 1};
    if (length >= 10) return {200, 2, 1};
    if (length >= 6) return {100, 1, 0};
    return {};
}

ChainPreview chainPreview(const int* kinds, int length) {
    ChainPreview p;
    int plain = 0, frozen = 0;
    for (int i = 0; i < length; ++i) {
        plain += kinds[i] == 0;
        frozen += kinds[i] < 0;
    }
    const ChainBonus bonus = chainBonus(length);
    p.makesPower = bonus.kind;
    p.points = bonus.points;
    p.clears = chainClears(length, plain);
    // Frozen pieces raise the length but earn nothing: kinds 0, 0, -1, 0 add 10 * 3 = 30, and two
    // plain ones add -10.
    if (p.clears) p.points += pointsPerPiece(length) * (length - frozen);
    return p;
}

bool blastTakes(int kind, GridPos centre, bool vertical, GridPos p, bool pClearing) {
    switch (kind) {
        case 1:
            return inArea(centre, p);
        case 2:
            // A line passes over pieces already clearing, so they keep their score; area and cross
            // blasts overwrite it, their own centre's included.
            return !pClearing && inLine(centre, p, vertical);
        case 3:
            return inCross(centre, p);
        default:
            return false;
    }
}

ChainPreview releasePreview(const BoardPiece* board, int pieces, const int* chain, int length) {
    std::vector<int> kinds;
    kinds.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) kinds.push_back(board[chain[i]].kind);
    ChainPreview preview = chainPreview(kinds.data(), length);
    if (!preview.clears) return preview;
    struct State {
        int kind, score = 0;
        bool clearing, scored;
    };
    std::vector<State> s;
    s.reserve(static_cast<std::size_t>(pieces));
    // A piece already clearing on the board starts as scored, so it neither adds points nor sets
    // off its blast here.
    for (int i = 0; i < pieces; ++i) s.push_back({board[i].kind, 0, board[i].clearing, board[i].clearing});
    const int each = pointsPerPiece(length);
    for (int i = 0; i < length; ++i) {
        State& member = s[static_cast<std::size_t>(chain[i])];
        if (member.kind < 0) {
            member.kind = 0;  // thawed, for nothing
        } else {
            member.score = each;
            member.clearing = true;
        }
    }
    // Each piece scores what it holds when it acts (a blast may have changed it); the bonus on top.
    int points = chainBonus(length).points;
    // Order shows in the sum: a piece struck at a higher index acts in this pass, one at a lower
    // index in the next. Each scores once, so the loop ends.
    for (bool acted = true; acted;) {  // a frame of the board: each piece being cleared acts once
        acted = false;
        for (int i = 0; i < pieces; ++i) {
            State& piece = s[static_cast<std::size_t>(i)];
            if (!piece.clearing || piece.scored) continue;
            if (piece.kind >= 1 && piece.kind <= 3)
                for (int j = 0; j < pieces; ++j) {
                    State& other = s[static_cast<std::size_t>(j)];
                    if (!blastTakes(piece.kind, board[i].at, board[i].vertical, board[j].at, other.clearing))
                        continue;
                    other.score = kBlastPiecePoints;
                    other.clearing = true;
                }
            // Added after the blast, which may have replaced this piece's own score.
            points += piece.score;
            piece.scored = true;
            acted = true;
        }
    }
    preview.points = points;
    return preview;
}

int addPiecePoints(int score, int points) {
    const int sum = score + points;
    return sum < 0 ? 0 : sum;
}

bool isNeighbour(GridPos a, GridPos b) {
    return std::fabs(a.x - b.x) <= 1 && std::fabs(a.y - b.y) <= 1;
}

float lineAngle(GridPos obj, GridPos selected) {
    if (obj.x == selected.x) return 0;
    if (obj.y == selected.y) return 90;
    return (obj.x - selected.x) * (obj.y - selected.y) < 0 ? 45 : -45;
}

bool inArea(GridPos centre, GridPos p) {
    // On whole-number cells, below 2 means the 3 by 3 block, centre included.
    return std::fabs(centre.x - p.x) < 2 && std::fabs(centre.y - p.y) < 2;
}

bool inLine(GridPos centre, GridPos p, bool vertical) {
    return vertical ? p.x == centre.x : p.y == centre.y;
}

bool inCross(GridPos centre, GridPos p) {
    return p.x == centre.x || p.y == centre.y;
}

float startHeight(int row) {
    return row * 0.9f + 6.5f;
}

float refillHeight(int k) {
    return k * 1.3f + 6.5f;
}

float spawnHeight(int k, float highest) {
    return std::max(refillHeight(k), highest + kRefillGap);
}

int scorePopupIndex(int points) {
    // Matches the 20 and 10 of pointsPerPiece; other values, -5 among them, give 0.
    return points == 20 ? 2 : points == 10 ? 1 : 0;
}

int nextSelectSound(int current, int count) {
    return current + 1 >= count ? 0 : current + 1;
}

int previousSelectSound(int current) {
    return current > 0 ? current - 1 : 0;
}

float landingPush(float speed) {
    return -speed * 60.0f / 3.0f;
}

int drawnType(const std::array<std::int32_t, 5>& colours, int k) {
    // The range is tested first, so a k outside 0 to 4 never reads the array and falls through to
    // the first valid colour.
    if (k >= 0 && k < 5 && isColourType(colours[k])) return colours[k];
    for (std::int32_t c : colours)
        if (isColourType(c)) return c;
    return 1;
}

}  // namespace glimmer
