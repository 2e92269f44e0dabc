// A seeded bot plays 300 chains on one long level, head-less without drawing: each time the board has
// settled it drags the longest chain it finds (greedy, from every piece) and lets the board refill. The
// figure is the time the 300 chains take; the counters are the play itself (the score, the pieces
// cleared), so a change to the physics can be shown to leave the game as it was.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/LevelBench.h"
#include "board/BoardRules.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace {

using namespace glimmer;
using bench::kFrame;

constexpr int kChains = 300;
constexpr int kSettleFrames = 45;  // between chains: clearing, refills and landing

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
    double score = 0, cleared = 0, dragged = 0;
    for (auto _ : state) {
        // A level that never ends.
        auto eng = bench::levelEngine(
            {.display = false, .skipTutorial = true, .targetScore = 100000000, .limitTime = 100000});
        bench::playAndSettle(*eng);
        int clearedPieces = 0, draggedPieces = 0;
        for (int i = 0; i < kChains; ++i) {
            const std::vector<Fruit*> chain = longestChain();
            if (chain.size() < 2) break;
            drag(*eng, chain);
            draggedPieces += static_cast<int>(chain.size());
            for (const Fruit* f : chain) clearedPieces += f->isDestroy;  // marked in the release frame
            for (int f = 0; f < kSettleFrames; ++f) eng->frame(kFrame);
        }
        score = GlobalValues::Score;
        cleared = clearedPieces;
        dragged = draggedPieces;
    }
    state.counters["score"] = score;
    state.counters["dragged"] = dragged;
    state.counters["cleared"] = cleared;  // dragged pieces that were cleared, not thawed or refused
}

BENCHMARK(BM_SeededBot300Chains)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
