/*
 * Sets files aside under a stamped name, either by moving them with their companions or by keeping
 * a second copy. Both ways build one base name and try numbered variants until one is free,
 * treating EEXIST as a cue to go on and other errors as final. The stamp is taken once per call,
 * so the variants differ only in their number.
 */
#include "platform/store/MoveAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Enough for a file going bad every second for a quarter of an hour; beyond that something else is wrong.
constexpr int kMaxNamesTried = 1000;

// lstat also sees a link that points nowhere. An error other than ENOENT counts as taken, so a
// name that cannot be checked is not used.
bool somethingAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without replacing: refuses (EEXIST) when `to` exists, even if it appears meanwhile.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two errors mean that the file system or the kernel lacks the flag, so the plain rename
    // below takes over; others are real failures.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    if (somethingAt(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

std::string candidateName(const std::string& base, int n) {
    // The sequence runs base, base-2, base-3.
    return n == 1 ? base : base + "-" + std::to_string(n);
}

}  // namespace

std::string utcStampForFileName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // A four-digit year gives 16 characters, which fit in the buffer with the terminator.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

Result<std::string> moveAside(const std::string& path, std::string_view tag,
                              std::span<const std::string_view> companions) {
    assert(!path.empty() && !tag.empty());
    const std::string base = path + "." + std::string(tag) + "-" + utcStampForFileName();
    for (int n = 1; n <= kMaxNamesTried; ++n) {
        const std::string target = candidateName(base, n);
        bool companionTaken = false;
        for (std::string_view suffix : companions)
            companionTaken |= somethingAt(target + std::string(suffix));
        // Checked before anything moves, so the whole group shares one name: if the "-journal"
        // name is taken for the base, the main file goes to base-2 as well.
        if (companionTaken) continue;
        if (renameNoReplace(path, target) != 0) {
            if (errno == EEXIST) continue;
            return Status::unavailable("cannot move " + path + " aside: " + std::strerror(errno));
        }
        for (std::string_view suffix : companions) {
            const std::string from = path + std::string(suffix);
            // An absent companion is skipped. By now the main file has its new name and is not
            // moved back, so the error names both places.
            if (somethingAt(from) && renameNoReplace(from, target + std::string(suffix)) != 0) {
                return Status::unavailable("moved " + path + " to " + target + " but not its " +
                                           std::string(suffix) + ": " + std::strerror(errno));
            }
        }
        return target;
    }
    return Status::unavailable("cannot move " + path + " aside: no free name beside it");
}

Result<std::string> keepCopyAside(const std::string& path, std::string_view tag) {
    assert(!path.empty() && !tag.empty());
    const std::string base = path + "." + std::string(tag) + "-" + utcStampForFileName();
    for (int n = 1; n <= kMaxNamesTried; ++n) {
        const std::string target = candidateName(base, n);
        // link refuses an existing name by itself, so no check is needed beforehand.
        if (::link(path.c_str(), target.c_str()) == 0) return target;
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return Status::missing("cannot keep " + path + ": it does not exist");
        // No hard links here (another file system, FAT): a copy that never replaces an existing name.
        std::error_code ec;
        if (std::filesystem::copy_file(path, target, std::filesystem::copy_options::none, ec)) return target;
        if (ec == std::errc::file_exists) continue;
        return Status::unavailable("cannot keep a copy of " + path + ": " + ec.message());
    }
    return Status::unavailable("cannot keep a copy of " + path + ": no free name beside it");
}

}  // namespace engine
