#pragma once
// The one way the caches write a file of theirs: aside, then renamed over the old one.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace engine {

// Writes `path` aside, under a name of this process and `tag`, and renames it over `path` once whole: a
// reader, or another copy of the game keeping the same file, never sees half a file. A failed write
// leaves the old file as it was.
template <class Write>
inline void replaceThroughAside(const std::string& path, const std::string& tag, Write write) {
    const std::string aside =
        path + "." + std::to_string(static_cast<long long>(getpid())) + "-" + tag + ".new";
    std::error_code error;
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out) return;
        write(out);
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(aside, error);
            return;
        }
    }
    std::filesystem::rename(aside, path, error);
    if (error) std::filesystem::remove(aside, error);
}

}  // namespace engine
