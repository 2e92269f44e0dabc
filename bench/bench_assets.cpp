// Start-up cost of finding the asset folder and checking that every shipped file is in it, as the game
// does before its first frame.
#include <benchmark/benchmark.h>

#include "app/AssetManifest.h"
#include "platform/core/AppIdentity.h"
#include "platform/services/AssetFolder.h"

namespace {

void BM_FindAndCheckTheAssetFolder(benchmark::State& state) {
    for (auto _ : state) {
        const engine::AssetSearch search = engine::searchAssetFolder(engine::appIdentity());
        const engine::Status checked = engine::checkAssetFolder(search, glimmer::shippedAssets());
        if (!checked.ok()) state.SkipWithError(checked.error.c_str());
        benchmark::DoNotOptimize(search.folder.data());
    }
    state.counters["files"] = static_cast<double>(glimmer::shippedAssets().size());
}
BENCHMARK(BM_FindAndCheckTheAssetFolder)->Unit(benchmark::kMicrosecond);

}  // namespace
