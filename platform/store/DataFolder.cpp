#include "platform/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/AppIdentity.h"

namespace engine {
namespace {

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

void setDataFolder(std::string folder) { overrideFolder() = std::move(folder); }

Status createFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Status::failure("cannot create folder " + folder + ": " + error.message());
    if (!std::filesystem::is_directory(folder, error)) return Status::failure(folder + " is not a folder");
    return Status::success();
}

Status createDataFolder(std::string& folder) {
    folder = dataFolder();
    return createFolders(folder);
}

}  // namespace engine
