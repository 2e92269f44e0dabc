#include "platform/store/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/AppIdentity.h"
#include "platform/core/Log.h"
#include "platform/store/MoveAside.h"

namespace engine {
namespace {

// Beside the game's files; it holds the holder's process id, for whoever wonders who has the folder.
constexpr const char* kLockFileName = "/instance.lock";

std::string& overrideFolder() {
    static std::string folder;
    return folder;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

std::string dataFolder() {
    if (!overrideFolder().empty()) return withoutTrailingSlash(overrideFolder());
    const AppIdentity& app = appIdentity();
    if (std::string dir = environment((app.settingPrefix + "DATA_DIR").c_str()); !dir.empty())
        return withoutTrailingSlash(dir);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return withoutTrailingSlash(xdg) + "/" + app.dataFolderName;
    }
    return withoutTrailingSlash(homeFolder()) + "/.local/share/" + app.dataFolderName;
}

void setDataFolder(std::string folder) {
    overrideFolder() = std::move(folder);
}

Status createFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Status::failure("cannot create folder " + folder + ": " + error.message());
    if (!std::filesystem::is_directory(folder, error))
        return Status::unavailable(folder + " is not a folder");
    return Status::success();
}

Result<std::string> createDataFolder() {
    std::string folder = dataFolder();
    if (Status made = createFolders(folder); !made.ok()) return made;
    return folder;
}

DataFolderLock::~DataFolderLock() {
    release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void DataFolderLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor of the open file drops the flock
    fd_ = -1;
}

namespace {

// The lock file opened as a regular file of its own. Anything else in its place (a symbolic link, a
// folder, a FIFO) would make the lock fail or be shared with something else, and a second copy of the
// game would start beside the first, so it is set aside as damaged files are and the lock file made anew.
// -1 with errno set when the folder really cannot hold a lock file.
int openLockFile(const std::string& path) {
    constexpr int kFlags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(path.c_str(), kFlags, 0644);
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
            ::close(fd);
        } else if (errno != ELOOP && errno != EISDIR && errno != ENXIO && errno != EMLINK) {
            return -1;
        }
        if (attempt == 1) break;
        Result<std::string> kept = moveAside(path, "not-a-lock");
        if (!kept.ok()) {
            errno = EEXIST;
            logWarning(path + " is not a plain file and could not be set aside: " + kept.error());
            return -1;
        }
        logWarning(path + " was not a plain file; it is kept as " + kept.value() + " and a new lock is made");
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Result<DataFolderLock> lockDataFolder(const std::string& folder) {
    const std::string path = folder + kLockFileName;
    const int fd = openLockFile(path);
    if (fd < 0) return Status::failure("cannot open the lock file " + path + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Status::unavailable("the game is already running with the data folder " + folder);
        }
        return Status::failure("cannot lock the data folder " + folder + ": " + std::strerror(error));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);  // a courtesy only
    }
    return DataFolderLock(fd);
}

}  // namespace engine
