// Level file costs: the codec in memory and a real save with its fsyncs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "levels/levelfile/FileUtils.h"
#include "levels/levelfile/LevelTable.h"
#include "levels/levelfile/MapListCodec.h"

using namespace glimmer;

namespace {

// The picker returns its lower bound, so it brings no randomness into the table that the
// benchmarks below encode.
MapList fullTable() {
    return generateLevels(LevelLoader::DataLoader, [](int lo, int) { return lo; });
}

void BM_EncodeDecode300(benchmark::State& state) {
    const MapList maps = fullTable();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        // clear() keeps the capacity, so after the first pass the timing hardly includes growing
        // the buffer.
        bytes.clear();
        encodeMapList(maps, bytes);
        engine::Result<MapList> back = decodeMapList(bytes);
        // Letting the result's address escape keeps the optimiser from dropping the decode as
        // unused.
        benchmark::DoNotOptimize(back.value().data());
    }
    // The encoded size counts once per iteration, though each one both writes and reads it: 100
    // iterations over 5000 bytes report 500000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EncodeDecode300)->Unit(benchmark::kMicrosecond);

// The same through the general record graph, for the ratio.
void BM_EncodeDecode300Generic(benchmark::State& state) {
    const MapList maps = fullTable();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        // The loop matches BM_EncodeDecode300 step for step, so the ratio of the two times
        // compares the codecs alone.
        encodeMapListGeneric(maps, bytes);
        engine::Result<MapList> back = decodeMapListGeneric(bytes);
        benchmark::DoNotOptimize(back.value().data());
    }
}
BENCHMARK(BM_EncodeDecode300Generic)->Unit(benchmark::kMicrosecond);

void BM_Encode300(benchmark::State& state) {
    const MapList maps = fullTable();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        encodeMapList(maps, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Encode300)->Unit(benchmark::kMicrosecond);

void BM_Decode300(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const std::vector<std::uint8_t> bytes = encodeMapList(fullTable());
    for (auto _ : state) {
        engine::Result<MapList> back = decodeMapList(bytes);
        benchmark::DoNotOptimize(back.value().data());
    }
}
BENCHMARK(BM_Decode300)->Unit(benchmark::kMicrosecond);

void BM_Save300WithFsync(benchmark::State& state) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/glimmer-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    FileUtils file;
    file.path = dir + "/MapData.dat";
    file.Maps = fullTable();
    for (auto _ : state) {
        // A failed save marks the run as an error, so its time does not pass for a real figure.
        if (!file.Save().ok()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
// Waiting for the disk uses little processor time, so the wall clock is the one to measure by.
BENCHMARK(BM_Save300WithFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
