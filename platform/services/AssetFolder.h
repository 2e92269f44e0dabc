#pragma once
// AssetFolder: where the program's read-only data (art, sounds) lies, found relative to the program
// itself, so an installed copy runs from any prefix and keeps running when the prefix is moved.
//
// Looked for in this order; the first folder that exists is the one used:
//   1. the setting ASSET_DIR (the variable <prefix>ASSET_DIR): when set, the only place looked in, so a
//      mistyped override is reported rather than quietly passed over;
//   2. <the program's folder>/../share/<dataFolderName>: an installed prefix (/usr, /usr/local, a moved
//      copy of either);
//   3. the folder named by the file <the program's folder>/build-tree-assets: a run from the build tree.
//      The build writes that file; installing never copies it, so an installed copy never reads the
//      source tree, even on the machine that built it.
//
//   engine::AssetSearch search = engine::searchAssetFolder(identity);
//   if (engine::Status s = engine::checkAssetFolder(search, expectedFiles); !s.ok()) { report s.error }
//
// Searching costs a few stat calls; checking one stat call per expected file.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AppIdentity.h"
#include "platform/core/Status.h"

namespace engine {

/// The name of the build tree's note of its source assets, beside the program.
inline constexpr std::string_view kBuildTreeAssetsNote = "build-tree-assets";

struct AssetSearch {
    /// The folder to use: the first candidate that exists, else the first candidate looked at.
    std::string folder;
    /// Every candidate, in the order looked at, each with where it came from ("<prefix>ASSET_DIR").
    struct Candidate {
        std::string folder;
        std::string origin;
    };
    std::vector<Candidate> looked;
    bool found = false;  // `folder` exists and is a folder
};

/// Searches as above for the running program (its folder from SDL_GetBasePath). Cheap; callable at any
/// time, static initialisation included.
AssetSearch searchAssetFolder(const AppIdentity& identity);
/// The same search from `programFolder` with `overrideFolder` (empty: not set) in place of the setting.
AssetSearch searchAssetFolderFrom(const AppIdentity& identity, const std::string& programFolder,
                                  const std::string& overrideFolder);

/// Success when the search found a folder holding every file of `expected` (paths relative to it).
/// Otherwise Missing, naming every folder looked in, or Damaged, naming the folder and the files it lacks.
Status checkAssetFolder(const AssetSearch& search, std::span<const std::string_view> expected);

}  // namespace engine
