#pragma once
// Keeping a damaged or replaced file for inspection instead of deleting it. The kept file lies beside the
// original as "<path>.<tag>-<UTC yyyymmddThhmmssZ>", with "-2", "-3", ... added when that name is taken;
// an earlier kept file is never overwritten.
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Status.h"

namespace engine {

/// Moves the file at `path` (and each of `path` + suffix in `companions` that exists, such as SQLite's
/// "-journal", under the same new name + suffix) aside. Returns the new path of the main file.
Result<std::string> moveAside(const std::string& path, std::string_view tag,
                              std::span<const std::string_view> companions = {});

/// Keeps the current content of `path` aside under the same naming without taking it away (a hard link
/// where the file system allows, else a copy). A later atomic replace of `path` leaves the kept one as it
/// was.
Result<std::string> keepCopyAside(const std::string& path, std::string_view tag);

/// The UTC moment now as yyyymmddThhmmssZ, as the names above use it.
std::string utcStampForFileName();

}  // namespace engine
