#pragma once
// The command line of glimmerdrop.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Status.h"

namespace glimmer {

struct Options {
    bool headless = false;
    std::string script;   // file name, "-" for standard input; empty: play interactively
    std::string dataDir;  // empty: the default data folder
    std::optional<std::uint64_t> seed;
    int width = 540;
    int height = 960;
    std::string scene;           // start in this scene instead of the first
    int level = 0;               // start this level (1..300); 0: none
    std::string ads;             // "house" or "scripted"; empty: scripted head-less, house in the window
    bool verbose = false;        // the game's diagnostic lines on the terminal too
    bool fast = false;           // a script in a window runs as fast as it can, not at the window's beat
    bool reducedMotion = false;  // no shakes, bursts or twinkles, whatever the preference says
    bool help = false;
};

/// Parses argv into `options`; a bad command line fails Invalid, saying why.
engine::Status parseOptions(int argc, char** argv, Options& options);

/// The usage text printed by --help and after a bad command line.
const char* usageText();

}  // namespace glimmer
