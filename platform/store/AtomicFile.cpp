#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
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
    const std::string why = synced ? "" : errnoText("cannot sync folder", folder);
    ::close(fd);
    return synced ? Status::success() : Status::failure(why);
}

// A write killed half-way leaves its temporary file behind; the next write of the same target clears
// such leftovers (writes are never concurrent, so none of them is in use).
void removeLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(ec)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

Status writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    removeLeftoverTemporaries(path);
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Status::failure(errnoText("cannot create a temporary file beside", path));

    std::string why;
    if (!writeAll(fd, bytes)) {
        why = errnoText("cannot write", temp);
    } else if (::fsync(fd) != 0) {
        why = errnoText("cannot sync", temp);
    }
    if (::close(fd) != 0 && why.empty()) why = errnoText("cannot close", temp);
    if (why.empty() && ::rename(temp.c_str(), path.c_str()) != 0) why = errnoText("cannot replace", path);
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return Status::failure(why);
    }
    return syncFolder(folderOf(path));
}

FileContents readWholeFile(const std::string& path, std::size_t maxBytes) {
    FileContents out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.missing = errno == ENOENT;
        out.status = Status::failure(errnoText("cannot open", path));
        return out;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        out.status = Status::failure(errnoText("cannot inspect", path));
    } else if (!S_ISREG(info.st_mode)) {
        out.status = Status::failure(path + " is not a regular file");
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        out.tooLarge = true;
        out.status = Status::failure(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    } else {
        // Read up to one byte past the cap, in case the file grows while we read it.
        out.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        while (got < out.bytes.size()) {
            const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.status = Status::failure(errnoText("cannot read", path));
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
            if (got == out.bytes.size() && got <= maxBytes) out.bytes.resize(std::min(got * 2, maxBytes + 1));
        }
        if (out.status.ok() && got > maxBytes) {
            out.tooLarge = true;
            out.status = Status::failure(path + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        out.bytes.resize(out.status.ok() ? got : 0);
    }
    ::close(fd);
    return out;
}

}  // namespace engine
