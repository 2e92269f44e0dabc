#pragma once
// Whole-file reads and writes for files that must survive a crash or a full disk: a write goes to a
// temporary file beside the target, is flushed to the disk, and only then replaces the target, so a reader
// finds either the old content or the new one, never a mix.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

/// Replaces the file at `path` with `bytes` (temp file, fsync, rename, fsync of the folder). The folder
/// must exist. On failure the previous file is untouched, the temp file is removed, and the error says why.
Status writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

struct FileContents {
    Status status;                  // failed when the file could not be read whole
    bool missing = false;           // true when the failure is that no file exists at the path
    bool tooLarge = false;          // true when the failure is that the file exceeds the cap
    std::vector<std::uint8_t> bytes;
};

/// Reads the regular file at `path` whole. Files larger than `maxBytes` are refused unread, so the cap
/// bounds the memory a damaged or hostile file can take.
FileContents readWholeFile(const std::string& path, std::size_t maxBytes);

}  // namespace engine
