#include "levels/levelfile/LevelTable.h"

#include <cassert>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "levels/levelfile/FileUtils.h"
#include "levels/levelfile/MapRepair.h"
#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolder.h"
#include "platform/store/MoveAside.h"

namespace glimmer {
namespace {

// The 17 distinct colour rows, A to Q.
constexpr std::array<ColourRow, 17> kRows = {{
    {1, 2, 3, 4, 5},
    {2, 3, 4, 5, 6},
    {3, 4, 5, 6, 7},
    {1, 4, 5, 6, 7},
    {1, 2, 3, 6, 7},
    {1, 2, 3, 4, 7},
    {2, 4, 5, 6, 7},
    {1, 2, 4, 5, 6},
    {1, 2, 3, 5, 7},
    {3, 4, 5, 1, 7},
    {3, 4, 5, 6, 1},
    {1, 2, 5, 4, 7},
    {1, 2, 6, 4, 5},
    {1, 2, 3, 5, 4},
    {1, 2, 7, 4, 5},
    {1, 5, 3, 4, 7},
    {1, 2, 7, 5, 6},
}};

// Row letter of levels 1 to 84, twelve to a group.
constexpr std::string_view kCycle =
    "ABCCDEFABBCG"
    "GHFAABCCIABC"
    "CDEFABBCGGHF"
    "AABCCIABCJDI"
    "FABBKGGHLFMB"
    "CCNOBCKDIPAB"
    "BCGGQFAABKCN";
static_assert(kCycle.size() == kColourPeriod);

// The numbers in which the two loaders' tables differ.
struct LevelFormulas {
    int lastEarlyLevel;   // levels up to this one get drawn Freeze and the early targets
    int earlyTargetBase;  // TargetScore = base + 100 * (level - 1)
    int laterTargetBase;
    int migratedEarlyTargetBase;
    int migratedLaterTargetBase;
    int firstPoweredLevel;  // from this level on: Power1 1, Power2 3
};

constexpr LevelFormulas formulasOf(LevelLoader loader) {
    return loader == LevelLoader::DataLoader ? LevelFormulas{21, 1700, 1900, 1500, 1700, 17}
                                             : LevelFormulas{5, 1700, 2000, 1700, 2000, 12};
}

// The fields that generation and migration set alike.
Map baseRecord(int i, const LevelFormulas& f, bool migrated, const RandomRange& random) {
    const int level = i + 1;
    const bool early = level <= f.lastEarlyLevel;
    Map m;
    m.Level = level;
    m.LimitTime = static_cast<float>(61 + 2 * i);
    m.Fruits = colourTable()[i];
    const int base = migrated ? (early ? f.migratedEarlyTargetBase : f.migratedLaterTargetBase)
                              : (early ? f.earlyTargetBase : f.laterTargetBase);
    m.TargetScore = base + 100 * i;
    m.Freeze = early ? random(0, 3) : 5;
    return m;
}

void setFreshProgress(Map& m, const LevelFormulas& f) {
    const bool powered = m.Level >= f.firstPoweredLevel;
    m.Power1 = powered ? 1 : 0;
    m.Power2 = powered ? 3 : 0;
    m.Power3 = 0;
    m.Stars = 0;
    m.Locked = m.Level != 1;
    m.HightScore = 0;
}

TableWrite writeTable(MapList maps, const std::string& dataFolder) {
    TableWrite out{std::move(maps), {}};
    out.status = engine::createFolders(dataFolder + "/DataFile");
    if (!out.status.ok()) {
        engine::logWarning("cannot make the level file's folder (" + out.status.error + ")");
        return out;
    }
    FileUtils file;
    file.Maps = out.maps;
    file.path = levelFilePath(dataFolder);
    out.status = file.Save();  // logs its own failure
    return out;
}

// One read of step 5: the list, or the failure (already logged by the reader, but for Missing).
engine::Result<MapList> readLevelFile(const std::string& path) {
    FileUtils file;
    file.path = path;
    engine::Result<MapList> loaded = file.load();
    if (loaded.ok()) engine::logDebug("Levels We have: " + std::to_string(loaded.value().size()));
    return loaded;
}

void logKeptInMemory(std::size_t count) {
    engine::logWarning("playing with " + std::to_string(count) +
                       " levels kept in memory; the next save will write the level file");
}

// Bad records of a full list are mended in memory; the next save of the list writes them.
void checkRecords(LevelLoader loader, MapList& maps, const RandomRange& random) {
    if (maps.size() != static_cast<std::size_t>(kLevelCount)) return;
    for (const std::string& line : repairLevelList(maps, generateLevels(loader, random)))
        engine::logWarning(line);
}

LevelListLoad loadLevelList(LevelLoader loader, const std::string& dataFolder, const RandomRange& random) {
    LevelListLoad out;
    out.path = levelFilePath(dataFolder);
    std::optional<MapList> unsaved;  // records made whose save failed: still better than no levels

    // A save that failed holds newer progress than the file: try it again, and play from it if it fails.
    if (FileUtils::pendingList(out.path) != nullptr && !FileUtils::retryPendingSave().ok()) {
        out.maps = *FileUtils::pendingList(out.path);
        logKeptInMemory(out.maps.size());
        return out;
    }
    if (engine::regularFileAt(out.path).is(engine::Failure::Missing)) {
        TableWrite made = defaultMap(loader, dataFolder, random);
        if (!made.status.ok()) unsaved = std::move(made.maps);
    }
    engine::Result<MapList> read = readLevelFile(out.path);
    if (read.is(engine::Failure::Damaged)) {  // moved aside: make the levels anew
        TableWrite made = defaultMap(loader, dataFolder, random);
        if (!made.status.ok()) unsaved = std::move(made.maps);
        read = readLevelFile(out.path);
    }
    if (read.is(engine::Failure::Unavailable)) {
        // Left in place and held back from saves: play the generated table without writing it.
        out.maps = unsaved ? std::move(*unsaved) : generateLevels(loader, random);
        engine::logWarning("playing with " + std::to_string(out.maps.size()) +
                           " generated levels in memory; the level file is not saved over this time");
        return out;
    }
    if (read.ok() && read.value().size() != static_cast<std::size_t>(kLevelCount)) {
        // The old list goes aside before anything replaces it, so the stars it held are never lost.
        engine::Result<std::string> kept = engine::keepCopyAside(out.path, "migrated");
        if (!kept.ok()) {
            MapList migrated = migrateLevels(loader, read.value(), random);
            engine::logWarning("cannot keep the level file of " + std::to_string(read.value().size()) +
                               " records aside (" + kept.error() + "); migrated it in memory only");
            out.maps = std::move(migrated);
            return out;
        }
        engine::log("kept the level file of " + std::to_string(read.value().size()) + " records as " +
                    kept.value());
        TableWrite migrated = reInitializeMap(loader, dataFolder, read.value(), random);
        if (!migrated.status.ok()) {
            logKeptInMemory(migrated.maps.size());
            out.maps = std::move(migrated.maps);
            return out;
        }
        read = readLevelFile(out.path);
    }
    if (read.ok()) {
        out.maps = std::move(read).value();
        checkRecords(loader, out.maps, random);
    } else if (unsaved) {
        logKeptInMemory(unsaved->size());
        out.maps = std::move(*unsaved);
    }
    return out;
}

}  // namespace

const std::array<ColourRow, kLevelCount>& colourTable() {
    static const std::array<ColourRow, kLevelCount> table = [] {
        std::array<ColourRow, kLevelCount> rows{};
        for (int i = 0; i < kLevelCount; ++i) rows[i] = kRows[kCycle[i % kColourPeriod] - 'A'];
        return rows;
    }();
    return table;
}

const ColourRow& colourRow(int level) {
    assert(level >= 1);
    return kRows[kCycle[(level - 1) % kColourPeriod] - 'A'];
}

MapList generateLevels(LevelLoader loader, const RandomRange& random) {
    const LevelFormulas f = formulasOf(loader);
    MapList maps;
    maps.reserve(kLevelCount);
    for (int i = 0; i < kLevelCount; ++i) {
        Map m = baseRecord(i, f, false, random);
        setFreshProgress(m, f);
        maps.push_back(m);
    }
    return maps;
}

MapList migrateLevels(LevelLoader loader, const MapList& old, const RandomRange& random) {
    const LevelFormulas f = formulasOf(loader);
    MapList maps;
    maps.reserve(kLevelCount);
    for (int i = 0; i < kLevelCount; ++i) {
        Map m = baseRecord(i, f, true, random);
        setFreshProgress(m, f);
        if (static_cast<std::size_t>(i) < old.size()) {
            const Map& before = old[static_cast<std::size_t>(i)];  // matched by position, not by Level
            m.Stars = before.Stars;
            m.Locked = before.Locked;
            m.Power1 = before.Power1;
            m.Power2 = before.Power2;
            m.Power3 = before.Power3;
        }
        maps.push_back(m);
    }
    return maps;
}

TableWrite defaultMap(LevelLoader loader, const std::string& dataFolder, const RandomRange& random) {
    return writeTable(generateLevels(loader, random), dataFolder);
}

TableWrite reInitializeMap(LevelLoader loader, const std::string& dataFolder, const MapList& old,
                           const RandomRange& random) {
    return writeTable(migrateLevels(loader, old, random), dataFolder);
}

LevelListLoad dataLoaderLoad(const std::string& dataFolder, const RandomRange& random) {
    return loadLevelList(LevelLoader::DataLoader, dataFolder, random);
}

LevelListLoad dataLoad(const std::string& dataFolder, const RandomRange& random) {
    return loadLevelList(LevelLoader::Data, dataFolder, random);
}

}  // namespace glimmer
