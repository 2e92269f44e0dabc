/*
 * Builds an ordered list of candidate folders, takes the first that is a directory, and turns the
 * outcome into a status whose message names paths. The environment and SDL are read only on the
 * way into the search; the search itself works from plain strings, so it can be run with any
 * inputs. Candidates are all recorded before the first is tested, which lets the later check name
 * each place from the result alone. Filesystem queries take an error_code, so a path that cannot
 * be examined counts as absent instead of throwing.
 */
#include "platform/services/AssetFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// How many missing files the message names; the rest are counted.
constexpr std::size_t kNamedMissing = 5;

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string programFolder() {
    char* base = SDL_GetBasePath();
    // Null becomes an empty string, which without an override leaves the search with no candidates
    // at all. Otherwise the buffer is ours and goes back through SDL_free once copied.
    if (base == nullptr) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}

// The first line of the build tree's note, or empty when there is none.
std::string buildTreeAssets(const fs::path& folder) {
    std::ifstream note(folder / kBuildTreeAssetsNote);
    std::string line;
    // An empty note fails getline and gives the same empty answer as no note, so the caller adds
    // no candidate for it.
    if (!note || !std::getline(note, line)) return {};
    return line;
}

std::string tidy(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    std::string text = absolute.lexically_normal().string();
    // Normalising is purely textual and keeps a trailing slash: "/opt/game/share/" becomes
    // "/opt/game/share". The size test keeps the root "/" from turning into an empty path.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string describe(const AssetSearch::Candidate& c) {
    return c.origin.empty() ? c.folder : c.folder + " (from " + c.origin + ")";
}

}  // namespace

AssetSearch searchAssetFolderFrom(const AppIdentity& identity, const std::string& programFolder,
                                  const std::string& overrideFolder) {
    AssetSearch search;
    if (!overrideFolder.empty()) {
        search.looked.push_back({tidy(overrideFolder), identity.settingPrefix + "ASSET_DIR"});
    } else if (!programFolder.empty()) {
        const fs::path program(programFolder);
        search.looked.push_back({tidy(program / ".." / "share" / identity.dataFolderName), {}});
        if (const std::string source = buildTreeAssets(program); !source.empty())
            search.looked.push_back({tidy(source), "the build tree's " + std::string(kBuildTreeAssetsNote)});
    }
    for (const AssetSearch::Candidate& c : search.looked) {
        if (isFolder(c.folder)) {
            search.folder = c.folder;
            search.found = true;
            return search;
        }
    }
    if (!search.looked.empty()) search.folder = search.looked.front().folder;
    return search;
}

AssetSearch searchAssetFolder(const AppIdentity& identity) {
    // A variable that is unset and one set to nothing both arrive as "", meaning no override.
    const char* override = std::getenv((identity.settingPrefix + "ASSET_DIR").c_str());
    return searchAssetFolderFrom(identity, programFolder(), override ? override : "");
}

Status checkAssetFolder(const AssetSearch& search, std::span<const std::string_view> expected) {
    if (search.looked.empty())
        return Status::missing("cannot tell where the program is, so its asset folder cannot be found");
    if (!search.found) {
        std::string why = "there is no asset folder: looked in ";
        for (std::size_t i = 0; i < search.looked.size(); ++i)
            why += (i ? (i + 1 == search.looked.size() ? " and " : ", ") : "") + describe(search.looked[i]);
        return Status::missing(why);
    }
    std::vector<std::string_view> missing;
    std::error_code error;
    for (std::string_view file : expected)
        if (!fs::is_regular_file(fs::path(search.folder) / file, error)) missing.push_back(file);
    if (missing.empty()) return Status::success();
    // With 7 of 20 files gone this reads "7 of its 20 files are missing (", then five names and ",
    // ...".
    std::string why = "the asset folder " + search.folder +
                      " is incomplete: " + std::to_string(missing.size()) + " of its " +
                      std::to_string(expected.size()) +
                      (missing.size() == 1 ? " files is missing (" : " files are missing (");
    for (std::size_t i = 0; i < missing.size() && i < kNamedMissing; ++i) {
        if (i) why += ", ";
        why += missing[i];
    }
    if (missing.size() > kNamedMissing) why += ", ...";
    return Status::damaged(why + ")");
}

}  // namespace engine
