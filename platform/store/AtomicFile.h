#pragma once
// Whole-file reads and writes for files that must survive a crash or a full disk: a write goes to a
// temporary file beside the target, is flushed to the disk, and only then replaces the target, so a reader
// finds either the old content or the new one, never a mix.
//
// Only regular files are read or replaced: a FIFO, a device or a folder in a file's place is refused
// without being opened (opening a FIFO would wait for a writer forever). A symbolic link is followed: the
// read gives its target's content and the write replaces its target, so the link stays a link.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

/// Replaces the file at `path` (or, when `path` is a symbolic link, the file it points to) with `bytes`:
/// temp file, fsync, rename, fsync of the folder. The folder must exist. The file keeps the permission
/// bits it had; a new one gets 0644. On failure the previous file is untouched, the temp file is removed,
/// and the status says why (Unavailable when something other than a regular file is in the way).
Status writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

/// Reads the regular file at `path` whole. Fails Missing when nothing is there; Damaged when the file is
/// larger than `maxBytes` (refused unread, so the cap bounds the memory a hostile file can take);
/// Unavailable when it cannot be read (permissions, I/O error) or is not a regular file.
Result<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes);

/// Removes the temporary files that writes of `path` killed half-way left beside it. Call at start-up,
/// before anything writes `path`; writes never run concurrently, so no leftover is in use.
void clearInterruptedWrites(const std::string& path);

/// What is at `path`, following links: ok for a regular file; Missing when nothing is there (or a link
/// points to nothing yet); Unavailable for a folder, FIFO, device or socket, or when it cannot be looked at.
Status regularFileAt(const std::string& path);

}  // namespace engine
