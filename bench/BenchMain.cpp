/*
 * Collects summaries in a list while file-scope constants initialise, before `main` starts. `main`
 * sets the identity ahead of the benchmarks, lets the reporter fill its medians during the run,
 * then passes the finished map to each summary in turn. An unrecognised argument returns 1 before
 * a benchmark runs.
 */
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/MedianReporter.h"
#include "levels/player/ProductInfo.h"
#include "platform/core/AppIdentity.h"
#include "platform/core/Log.h"

namespace bench {
namespace {

// Built on first call, so a registration from another file's static initialiser never meets an
// unconstructed list.
std::vector<std::function<void(const Medians&)>>& summaries() {
    static std::vector<std::function<void(const Medians&)>> list;
    return list;
}

}  // namespace

bool addSummary(std::function<void(const Medians&)> summary) {
    summaries().push_back(std::move(summary));
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    engine::setLogEcho(false);
    engine::setAppIdentity(glimmer::ProductInfo::identity());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& summary : bench::summaries()) summary(reporter.medians);
    benchmark::Shutdown();
    return 0;
}
