// libFuzzer target for loading the preference store: any bytes as the database file give a store (loaded,
// held back, or started empty with the file set aside), never a crash; a store that loaded saves again.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {

// A folder of our own in memory where possible (every input is a file write), removed at the end.
struct Folder {
    std::string path;
    Folder() {
        path = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
               "/fuzz-prefs-XXXXXX";
        if (!::mkdtemp(path.data())) std::abort();
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& folder() {
    static const Folder made;
    return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::string path = folder() + "/prefs.db";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    engine::Preferences store(path);
    if (!store.heldBack()) {
        store.setInt("SoundOn", 1);
        const engine::Status saved = store.save();
        if (!saved.ok() && saved.is(engine::Failure::Damaged))
            __builtin_trap();  // a fresh save is never damage
        if (saved.ok() && engine::Preferences(path).getInt("SoundOn", -1) != 1) __builtin_trap();
    }
    return 0;
}
