// libFuzzer target for the level-list reader: any bytes give a list or a Damaged status, never a crash;
// a list that was read writes and reads back to the same records, and the load-time check leaves every
// record of a full list sound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "levels/levelfile/LevelTable.h"
#include "levels/levelfile/MapListCodec.h"
#include "levels/levelfile/MapRepair.h"

using namespace glimmer;

namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Result<MapList> read = decodeMapList({data, size});
    if (!read.ok()) {
        if (!read.is(engine::Failure::Damaged) || read.error().empty()) std::abort();
        return 0;
    }
    MapList& maps = read.value();
    engine::Result<MapList> again = decodeMapList(encodeMapList(maps));
    if (!again.ok() || again.value().size() != maps.size()) std::abort();  // what we read, we must write
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const Map& a = maps[i];
        const Map& b = again.value()[i];
        if (a.Level != b.Level || a.Stars != b.Stars || a.Fruits != b.Fruits ||
            !sameBits(a.LimitTime, b.LimitTime))
            std::abort();
    }
    if (maps.size() == static_cast<std::size_t>(kLevelCount)) {
        static const MapList formula =
            generateLevels(LevelLoader::DataLoader, [](int lo, int) { return lo; });
        (void)repairLevelList(maps, formula);
        for (std::size_t i = 0; i < maps.size(); ++i)
            if (maps[i].Level != static_cast<int>(i + 1) || !recordValuesSound(maps[i])) std::abort();
    }
    return 0;
}
