#pragma once
// Reads and writes the level file: the whole level list in one MS-NRBF stream. Saves replace the file
// atomically, so a crash or a full disk leaves the previous list in place. A file that exists but cannot
// be read as a level list is moved aside (never deleted) so the caller can make the levels anew.
#include <cstddef>
#include <string>

#include "levels/Map.h"
#include "platform/core/Status.h"

namespace glimmer {

/// Path of the level file inside the data folder `dataFolder`.
std::string levelFilePath(const std::string& dataFolder);

/// Largest level file we read; a real one of 300 records is about 26 KB.
inline constexpr std::size_t kMaxLevelFileBytes = 32u << 20;

struct MapLoad {
    enum class Outcome {
        Loaded,      // `maps` holds the list
        Missing,     // no file at the path
        MovedAside,  // the file was damaged and now lies beside the path as `movedTo`
        ReadError,   // the file could not be read (or moved); it was left where it is
    };
    Outcome outcome = Outcome::Missing;
    MapList maps;
    std::string error;    // why, unless loaded
    std::string movedTo;  // MovedAside only

    bool ok() const { return outcome == Outcome::Loaded; }
};

class FileUtils {
public:
    MapList Maps;      // the list Save() writes
    std::string path;  // full path of the level file

    /// Reads the list from `path`; `Maps` is not changed. A damaged file is moved to
    /// "<path>.unreadable-<UTC time>" and logged; other failures are logged too.
    MapLoad load() const;

    /// Writes `Maps` to `path` atomically. The folder must exist. On failure the previous file is kept,
    /// the failure is logged, and the status says why.
    engine::Status Save() const;
};

}  // namespace glimmer
