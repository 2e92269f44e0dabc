// A seeded bot plays 300 chains on one long level, head-less without drawing: each time the board has
// come to rest (every piece asleep, nothing queued or still clearing) it drags the longest chain it
// finds (greedy, from every piece) and lets the board refill. Waiting for rest keeps the play to the
// rules: a drag over pieces still in flight would link whatever happens to be under the finger. The
// figure is the time the 300 chains take; the frames each chain waited for rest are counted; the counters are
// the play itself (the score, the pieces dragged and cleared, powers' clears included, and a digest of every
// chain's outcome and the board it left), so a change to the physics can be shown to leave the game as it
// was.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/LevelBench.h"
#include "board/BoardRules.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "scenes/PlayPrefabs.h"

namespace {

using namespace glimmer;
using bench::kFrame;

constexpr int kChains = 300;
constexpr int kMostSettleFrames = 600;  // a board still moving after ten seconds is reported

std::vector<Fruit*> pieces() {
    std::vector<Fruit*> out;
    for (const auto& entry : GlobalValues::FruitMap)
        if (Fruit* f = fruitOf(entry); f && !f->isDestroy && f->FruitPower != kFrozen) out.push_back(f);
    return out;
}

// The longest path of neighbours of one colour the greedy walk finds from any piece.
std::vector<Fruit*> longestChain() {
    const std::vector<Fruit*> board = pieces();
    std::vector<Fruit*> best;
    for (Fruit* start : board) {
        std::vector<Fruit*> chain{start};
        for (bool grew = true; grew && chain.size() < 12;) {
            grew = false;
            for (Fruit* f : board) {
                if (f->type != start->type || std::find(chain.begin(), chain.end(), f) != chain.end())
                    continue;
                if (!isNeighbour(chain.back()->positionMap, f->positionMap)) continue;
                chain.push_back(f);
                grew = true;
                break;
            }
        }
        if (chain.size() > best.size()) best = chain;
    }
    return best;
}

// FNV-1a over the values given, in order.
struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    void add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xff;
            value *= 1099511628211ull;
        }
    }
};

// The board as the rules see it: every listed piece's place, colour and kind, in the order of places.
void addBoard(Digest& digest) {
    std::vector<std::array<int, 4>> places;
    for (const auto& entry : GlobalValues::FruitMap)
        if (const Fruit* f = fruitOf(entry))
            places.push_back({static_cast<int>(f->positionMap.x), static_cast<int>(f->positionMap.y), f->type,
                              f->FruitPower});
    std::sort(places.begin(), places.end());
    digest.add(static_cast<std::int64_t>(places.size()));
    for (const auto& p : places)
        for (int v : p) digest.add(v);
}

std::vector<const engine::GameObject*> listed() {
    std::vector<const engine::GameObject*> out;
    for (const auto& entry : GlobalValues::FruitMap)
        if (const engine::GameObject* o = entry.get()) out.push_back(o);
    return out;
}

// Whether every piece on the scene, cleared ones still there included, is asleep and no place waits
// for its refill.
bool atRest(engine::Engine& eng) {
    if (!fruitSpawn::DestroyListPos.empty()) return false;
    std::vector<Fruit*> all;
    eng.activeScene().findObjectsOfType<Fruit>(all);
    for (const Fruit* f : all)
        if (f->isDestroy || (f->body() && f->body()->isAwake())) return false;
    return true;
}

// How deep the pieces of a column sink into each other as they land, frame by frame.
struct Overlaps {
    float deepest = 0;  // in radii
    int frames = 0, overTenth = 0;

    void look() {
        std::array<std::vector<float>, kColumns> heights;
        float radius = 0;
        for (const Fruit* f : pieces()) {
            heights[static_cast<std::size_t>(f->positionMap.x)].push_back(f->transform().position().y);
            radius = glimmer::prefabs::kPieceRadius * f->transform().lossyScale().x;
        }
        float deepest = 0;
        for (auto& column : heights) {
            std::sort(column.begin(), column.end());
            for (std::size_t i = 1; i < column.size(); ++i)
                deepest = std::max(deepest, 2 * radius - (column[i] - column[i - 1]));
        }
        if (radius <= 0) return;
        this->deepest = std::max(this->deepest, deepest / radius);
        ++frames;
        overTenth += deepest > 0.1f * radius;
    }
};

// Frames until the board is at rest.
int settle(engine::Engine& eng, Overlaps& overlaps) {
    int frames = 0;
    while (frames < kMostSettleFrames && !atRest(eng)) {
        eng.frame(kFrame);
        overlaps.look();
        ++frames;
    }
    return frames;
}

void drag(engine::Engine& eng, const std::vector<Fruit*>& chain) {
    const engine::Camera* camera = engine::Camera::main();
    auto at = [&](const Fruit* f) { return camera->worldToScreen(f->transform().position()); };
    eng.injectPointer(true, false, at(chain.front()));
    eng.frame(kFrame);
    eng.frame(kFrame);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        eng.injectPointer(false, false, at(chain[i]));
        eng.frame(kFrame);
        eng.frame(kFrame);
    }
    eng.injectPointer(false, true, at(chain.back()));
    eng.frame(kFrame);
}

void BM_SeededBot300Chains(benchmark::State& state) {
    double score = 0, cleared = 0, dragged = 0, removed = 0;
    int played = 0, waited = 0, longestWait = 0;
    Overlaps overlaps;
    Digest play;
    for (auto _ : state) {
        // A level that never ends.
        auto eng = bench::levelEngine(
            {.display = false, .skipTutorial = true, .targetScore = 100000000, .limitTime = 100000});
        bench::playAndSettle(*eng);
        Overlaps ignored;
        settle(*eng, ignored);
        overlaps = {};
        int clearedPieces = 0, draggedPieces = 0, removedPieces = 0;
        waited = 0;
        longestWait = 0;
        play = {};
        played = 0;
        for (int i = 0; i < kChains; ++i, ++played) {
            const std::vector<Fruit*> chain = longestChain();
            if (chain.size() < 2) break;
            const std::vector<const engine::GameObject*> before = listed();
            drag(*eng, chain);
            draggedPieces += static_cast<int>(chain.size());
            int marked = 0;
            for (const Fruit* f : chain) marked += f->isDestroy;  // marked in the release frame
            clearedPieces += marked;
            const int wait = settle(*eng, overlaps);
            waited += wait;
            longestWait = std::max(longestWait, wait);
            const std::vector<const engine::GameObject*> after = listed();
            int gone = 0;
            for (const engine::GameObject* o : before)
                gone += std::find(after.begin(), after.end(), o) == after.end();
            removedPieces += gone;
            for (std::int64_t v : {static_cast<std::int64_t>(chain.size()), std::int64_t{marked},
                                   std::int64_t{gone}, std::int64_t{GlobalValues::Score}})
                play.add(v);
            addBoard(play);
        }
        score = GlobalValues::Score;
        cleared = clearedPieces;
        dragged = draggedPieces;
        removed = removedPieces;
    }
    state.counters["score"] = score;
    state.counters["dragged"] = dragged;
    state.counters["cleared"] = cleared;  // dragged pieces that were cleared, not thawed or refused
    state.counters["removed"] = removed;  // every piece cleared, by chains and by powers
    state.counters["rest_frames"] = played ? static_cast<double>(waited) / played : 0;  // after a chain
    state.counters["longest_rest"] = longestWait;
    // How landings look: the deepest any piece sank into its neighbour, in radii, and the share of
    // frames with one sunk more than a tenth of a radius.
    state.counters["deepest_overlap"] = overlaps.deepest;
    state.counters["overlap_frames"] =
        overlaps.frames ? static_cast<double>(overlaps.overTenth) / overlaps.frames : 0;
    if (longestWait >= kMostSettleFrames) state.SkipWithError("the board did not come to rest");
    // Each chain's length, clears and score and the board it left, in one number; the same play gives
    // the same digest.
    std::printf(
        "seeded bot: %d chains, score %d, dragged %d, cleared %d, removed %d, digest %016llx; "
        "%d frames to rest after a chain in all, longest %d; deepest overlap %.2f radii, %.1f %% of frames "
        "over a tenth\n",
        played, static_cast<int>(score), static_cast<int>(dragged), static_cast<int>(cleared),
        static_cast<int>(removed), static_cast<unsigned long long>(play.value), waited, longestWait,
        overlaps.deepest, overlaps.frames ? 100.0 * overlaps.overTenth / overlaps.frames : 0.0);
}

BENCHMARK(BM_SeededBot300Chains)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
