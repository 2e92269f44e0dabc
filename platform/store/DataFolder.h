#pragma once
// The persistent data folder: where the game keeps the files that outlive a run. Chosen, first match
// wins, from the run-time override (the --data-dir option), $<settingPrefix>DATA_DIR,
// $XDG_DATA_HOME/<dataFolderName> and ~/.local/share/<dataFolderName> (names from AppIdentity.h).
//
// One process at a time: two copies on one folder would each save their own idea of the progress over the
// other's. lockDataFolder() takes an advisory lock (flock) that the system drops when the process ends,
// however it ends, so a crash never leaves the folder locked.
#include <string>

#include "platform/core/Status.h"

namespace engine {

/// Full path of the data folder, without a trailing slash. Does not create it. Main thread only.
std::string dataFolder();

/// Sets the run-time override of the data folder; an empty string clears it. Main thread only.
void setDataFolder(std::string folder);

/// Creates `folder` and any missing parents; succeeds when it already exists as a folder.
Status createFolders(const std::string& folder);

/// Creates the data folder if it is missing and returns its path.
Result<std::string> createDataFolder();

/// The lock on a data folder, held while the object lives (move-only).
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    /// Gives the lock up now (the destructor does it otherwise).
    void release();

private:
    friend Result<DataFolderLock> lockDataFolder(const std::string& folder);
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

/// Locks the existing folder `folder` for this process. Fails Unavailable, saying that the game is already
/// running with that folder, when another process (or another lock of this one) holds it; fails Failed
/// when no lock can be taken at all (a read-only folder, a file system without locks).
Result<DataFolderLock> lockDataFolder(const std::string& folder);

}  // namespace engine
