#pragma once
// AppIdentity: what the engine needs to know of the program it runs, handed over by the program at
// start so the engine layer names no product: the window title, the prefix of its settings'
// environment variables, the name of its data folder, where its assets lie and how its window is known
// to the desktop.
//
//   engine::setAppIdentity({.name = "Puzzler", .settingPrefix = "PUZZLER_", .dataFolderName = "puzzler",
//                           .assetFolder = "/usr/share/puzzler"});
//
// Set it once, on the main thread, before the first Engine, setting or data-folder lookup; everything
// reads it when asked, so a later change takes effect from then on (tests swap it between suites).
#include <string>

namespace engine {

struct AppIdentity {
    std::string name = "Engine";            // shown to the player: the window title
    std::string settingPrefix = "ENGINE_";  // setting NAME is read from the variable <prefix>NAME
    std::string dataFolderName = "engine";  // the data folder is $XDG_DATA_HOME/<dataFolderName>
    std::string assetFolder = ".";          // Sprite::load and the sound bank look here
    std::string windowIcon;                 // a picture under assetFolder for the window; empty: none
    // The window's class (X11 WM_CLASS, Wayland app id): the desktop matches it to the program's menu
    // entry, hence its icon and name. Empty: SDL's default, the executable's name.
    std::string windowClass;
};

/// Replaces the identity of the running program.
void setAppIdentity(AppIdentity identity);
/// The identity set last, or the defaults above.
const AppIdentity& appIdentity();

}  // namespace engine
