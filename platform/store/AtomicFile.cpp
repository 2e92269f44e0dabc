/*
 * Reads and replaces whole regular files, reporting failures as a Status. A write first resolves
 * links to the real target, takes over its mode and clears old temporary files, then fills a new
 * one beside the target, syncs it, renames it over the target and syncs the folder. That order
 * matters: a rename before the data is on disk could leave a broken file after a crash. A read
 * checks the kind of file before and after opening, and limits how much it takes in.
 */
#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr mode_t kNewFileMode = 0644;

std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Gives "." for "save", "/" for "/save" and "/a" for "/a/save", so the result can be opened as a
// folder in each case.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so each round goes on from what has been
        // accepted so far. A signal that interrupts it before any byte is written just means
        // another try.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk.
Status syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Status::failure(errnoText("cannot open folder", folder));
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system cannot sync folders
    // The message is built before close, which may change errno.
    const std::string why = synced ? "" : errnoText("cannot sync folder", folder);
    ::close(fd);
    return synced ? Status::success() : Status::failure(why);
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The file a write of `path` must replace: the final target of a chain of symbolic links (which may not
// exist yet), else `path` itself. Replacing the link instead would cut it off from its target.
Result<std::string> writeTarget(const std::string& path) {
    constexpr int kMaxLinks = 40;  // the kernel's own limit
    std::filesystem::path current = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info {};
        // Any lstat failure also ends the walk. A missing name is thus returned as the file to
        // create, and other errors show up again when the caller inspects the target.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec)
            return Status::unavailable("cannot follow the link " + current.string() + ": " + ec.message());
        // A relative link counts from the folder that holds it: /data/save pointing to
        // ../real/save becomes /data/../real/save.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return Status::unavailable("too many links on the way to " + path);
}

}  // namespace

Status regularFileAt(const std::string& path) {
    struct stat info {};
    // stat follows links, so ENOENT covers both an empty place and a link whose target is absent;
    // the lstat below tells the two apart for the message.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            struct stat link {};
            // A link to nothing yet counts as nothing: a write creates its target.
            if (::lstat(path.c_str(), &link) == 0)
                return Status::missing(path + " is a link to a file not made yet");
            return Status::missing("no file at " + path);
        }
        return Status::unavailable(errnoText("cannot inspect", path));
    }
    if (!S_ISREG(info.st_mode))
        return Status::unavailable(path + " is " + kindOf(info.st_mode) + ", not a regular file");
    return Status::success();
}

void clearInterruptedWrites(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (std::filesystem::directory_iterator
             it(target.parent_path().empty() ? "." : target.parent_path(), ec),
         end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The six extra characters are those mkostemp puts in place of XXXXXX. For "save",
        // "save.tmp-a1B2c3" matches but "save.tmp-old" does not. is_regular_file follows links,
        // hence the separate symlink test.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec) && !it->is_symlink(ec)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

Status writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    Result<std::string> resolved = writeTarget(path);
    if (!resolved.ok()) return resolved.status();
    // From here on only the resolved name is used, so the temporary file lies in the real target's
    // folder. rename cannot cross file systems.
    const std::string& target = resolved.value();

    mode_t mode = kNewFileMode;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return Status::unavailable(target + " is " + kindOf(info.st_mode) +
                                       ", not a regular file; not replaced");
        }
        // Drops the file-type bits and keeps the permission, setuid, setgid and sticky bits.
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Status::unavailable(errnoText("cannot inspect", target));
    }

    // Must run before the new temporary file is made, since that file's name would match the
    // pattern too.
    clearInterruptedWrites(target);
    std::string temp = target + ".tmp-XXXXXX";
    // mkostemp writes the chosen name back into temp, which the later rename and unlink rely on.
    // It creates the file with mode 0600, so the mode has to be set afterwards.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Status::failure(errnoText("cannot create a temporary file beside", target));

    std::string why;
    // Each step runs only if the one before succeeded, and why keeps the first error. fchmod
    // ignores the umask, so the file gets exactly this mode.
    if (::fchmod(fd, mode) != 0) {
        why = errnoText("cannot set the mode of", temp);
    } else if (!writeAll(fd, bytes)) {
        why = errnoText("cannot write", temp);
    } else if (::fsync(fd) != 0) {
        why = errnoText("cannot sync", temp);
    }
    // Closes the descriptor even after an earlier failure, but lets a close error count only when
    // there is no earlier one to report.
    if (::close(fd) != 0 && why.empty()) why = errnoText("cannot close", temp);
    if (why.empty() && ::rename(temp.c_str(), target.c_str()) != 0) why = errnoText("cannot replace", target);
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return Status::failure(why);
    }
    return syncFolder(folderOf(target));
}

Result<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes) {
    // Refuse special files before opening them; O_NONBLOCK covers one swapped in between the two looks.
    if (Status there = regularFileAt(path); !there.ok()) return there;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return Status::missing(errnoText("cannot open", path));
        return Status::unavailable(errnoText("cannot open", path));
    }
    std::vector<std::uint8_t> bytes;
    Status status;
    struct stat info {};
    // Inspects the opened descriptor rather than the path, so the checks apply to the very file
    // that will be read.
    if (::fstat(fd, &info) != 0) {
        status = Status::unavailable(errnoText("cannot inspect", path));
    } else if (!S_ISREG(info.st_mode)) {
        status = Status::unavailable(path + " is " + kindOf(info.st_mode) + ", not a regular file");
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        status = Status::damaged(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    } else {
        // Read up to one byte past the cap, in case the file grows while we read it.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                status = Status::unavailable(errnoText("cannot read", path));
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
            // A full buffer means the file has grown since fstat. With a cap of 100 and a first
            // size of 60, the buffer goes from 61 to 101, not 122; a 101st byte then ends the loop
            // and is reported below as too large.
            if (got == bytes.size() && got <= maxBytes) bytes.resize(std::min(got * 2, maxBytes + 1));
        }
        if (status.ok() && got > maxBytes) {
            status = Status::damaged(path + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        // Cuts off the unused tail, including when the file shrank before it was read.
        bytes.resize(got);
    }
    ::close(fd);
    if (!status.ok()) return status;
    return bytes;
}

}  // namespace engine
