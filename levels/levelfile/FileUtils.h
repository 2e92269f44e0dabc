#pragma once
// Reads and writes the level file: the whole level list in one MS-NRBF stream. Saves replace the file
// atomically, so a crash or a full disk leaves the previous list in place.
//
// Only damage counts as damage: a file that exists but cannot be read as a level list is moved aside
// (never deleted) so the caller can make the levels anew; one that cannot be read at all (permissions, an
// I/O error, a folder or FIFO in its place) is left alone and held back: no save of this run writes over it.
//
// Every save that reaches the disk is also kept as the file's last good copy, "MapData.dat.bak" beside it.
// A level file that is missing or damaged when it is read (deleted or replaced while the game ran) is put
// back from that copy, with a log line, so wins already saved are not lost.
//
// A save that fails is remembered and tried again at the next save point (scene change, level end, exit),
// so a win recorded while the disk was full reaches the file once there is room again.
#include <cstddef>
#include <string>

#include "levels/levelfile/Map.h"
#include "platform/core/Status.h"

namespace glimmer {

/// Path of the level file inside the data folder `dataFolder`.
std::string levelFilePath(const std::string& dataFolder);

/// Path of the last good copy of the level file `levelFile`: the file's name with ".bak".
std::string lastGoodCopyPath(const std::string& levelFile);

/// Largest level file we read; a real one of 300 records is about 26 KB.
inline constexpr std::size_t kMaxLevelFileBytes = 32u << 20;

class FileUtils {
public:
    MapList Maps;      // the list Save() writes
    std::string path;  // full path of the level file

    /// Reads the list from `path`; `Maps` is not changed. A missing or damaged file with a usable last good
    /// copy gives that copy's list, written back as the file. Otherwise fails Missing when there is no
    /// file; Damaged when the file was not a level list and now lies beside `path` as
    /// "<path>.unreadable-<UTC time>";
    /// Unavailable when it could not be read (or moved) and was left in place, held back from saves. Logs
    /// every failure but Missing.
    engine::Result<MapList> load() const;

    /// Writes `Maps` to `path` atomically. The folder must exist. On failure the previous file is kept, the
    /// failure is logged, and `Maps` is kept as the pending save of `path` (unless the file is held back).
    engine::Status Save() const;

    /// Tries the pending save again, if there is one; ok when nothing is pending (or it now succeeded).
    static engine::Status retryPendingSave();
    /// Whether a failed save waits for its retry.
    static bool hasPendingSave();
    /// The list of the failed save of `path` that waits for its retry, or null. Newer than the file, so a
    /// loader plays from it rather than from the file.
    static const MapList* pendingList(const std::string& path);
    /// Whether saves of `path` are refused for this run.
    static bool heldBack(const std::string& path);
    /// Whether any level file is held back this run.
    static bool anyHeldBack();
    /// Forgets pending saves and held-back files (a new run; tests).
    static void resetSession();
};

}  // namespace glimmer
