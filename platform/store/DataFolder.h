#pragma once
// The persistent data folder: where the game keeps the files that outlive a run. Chosen, first match
// wins, from the run-time override (the --data-dir option), $<settingPrefix>DATA_DIR,
// $XDG_DATA_HOME/<dataFolderName> and ~/.local/share/<dataFolderName> (names from AppIdentity.h).
#include <string>

#include "platform/core/Status.h"

namespace engine {

/// Full path of the data folder, without a trailing slash. Does not create it. Main thread only.
std::string dataFolder();

/// Sets the run-time override of the data folder; an empty string clears it. Main thread only.
void setDataFolder(std::string folder);

/// Creates `folder` and any missing parents; succeeds when it already exists as a folder.
Status createFolders(const std::string& folder);

/// Creates the data folder if it is missing and returns its path through `folder`.
Status createDataFolder(std::string& folder);

}  // namespace engine
