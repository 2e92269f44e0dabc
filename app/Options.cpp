/*
 * Turns the command line into an Options record and holds the usage text. One pass walks argv from
 * left to right, writes accepted values straight into the caller's record and stops at the first
 * bad argument with a message, which parseOptions wraps in an Invalid status. The rule that ties
 * two options together is tested after the pass, so their order on the command line is free. A
 * script file is looked up here but not opened.
 */
#include "app/Options.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace glimmer {
namespace {

// The whole text has to be the number: from_chars skips no leading spaces, and the end test
// refuses what is left over. So "12" passes, while "", " 12" and "12px" fail; the last still
// leaves 12 in `out`, so use `out` only after true.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first 'x', so "540x960x2" fails because "960x2" is no whole number. The range is
// tested after both numbers are stored: "10x10" returns false with 10 in each, and the caller has
// to give up then.
bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width >= 64 &&
           height >= 64 && width <= 8192 && height <= 8192;
}

// Why `name` cannot be read as a script, or empty. A folder opens as a stream that simply ends, so a
// script named by mistake would "pass" without running a line.
std::string scriptProblem(std::string_view name) {
    if (name.empty()) return "needs a file name (or - for standard input)";
    if (name == "-") return {};
    struct stat info {};
    // stat needs a terminated string, which a string_view does not promise, hence the copy.
    if (::stat(std::string(name).c_str(), &info) != 0) {
        return "cannot read '" + std::string(name) + "': " + std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) return "needs a file, and '" + std::string(name) + "' is a folder";
    return {};
}

}  // namespace

// The defaults quoted here repeat those in Options and have to change with them.
const char* usageText() {
    return "usage: glimmerdrop [--level N] [--scene NAME] [--size WxH] [--data-dir DIR] [--seed N]\n"
           "       glimmerdrop --headless --script FILE|- [options]\n"
           "  --headless        draw off-screen with the software renderer, fixed 1/60 s frames, no audio\n"
           "  --script FILE     run driver commands from FILE ('-' reads standard input)\n"
           "  --data-dir DIR    keep progress and settings in DIR instead of the default data folder\n"
           "  --seed N          seed the random source, for repeatable runs\n"
           "  --size WxH        window or off-screen size in pixels (default 540x960)\n"
           "  --scene NAME      start in the named scene\n"
           "  --level N         start level N at once\n"
           "  --ads house|scripted  the ad networks: the maker's ad server, or scripted by the driver\n"
           "                    (default: scripted head-less, house in the window)\n"
           "  --verbose         also print the game's diagnostic lines (a dump's log always has them)\n"
           "  --fast            run a script in a window as fast as it can, not in real time\n"
           "  --reduced-motion  no screen shakes, bursts or twinkles\n";
}

namespace {

bool parseInto(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like, so "--scene --fast" asks for a scene
        // called "--fast". Moving `i` on keeps the loop from reading the value as an option.
        auto next = [&](std::string_view& value) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        std::string_view value;
        if (arg == "--help" || arg == "-h") {
            // The walk goes on after this, so "--help --bogus" still fails.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--script") {
            if (!next(value)) return false;
            if (std::string why = scriptProblem(value); !why.empty()) {
                error = "--script " + why;
                return false;
            }
            o.script = value;
        } else if (arg == "--data-dir") {
            if (!next(value)) return false;
            // An empty folder name would silently mean the player's real profile.
            if (value.empty()) {
                error = "--data-dir needs a folder name, not an empty one";
                return false;
            }
            o.dataDir = value;
        } else if (arg == "--seed") {
            if (!next(value)) return false;
            // Unsigned, so "-1" is refused; 0 is a seed like the others, since the optional tells
            // it from no seed.
            std::uint64_t seed = 0;
            if (!parseNumber(value, seed)) {
                error = "--seed needs a whole number, not '" + std::string(value) + "'";
                return false;
            }
            o.seed = seed;
        } else if (arg == "--size") {
            if (!next(value)) return false;
            if (!parseSize(value, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT between 64 and 8192, not '" + std::string(value) + "'";
                return false;
            }
        } else if (arg == "--scene") {
            if (!next(value)) return false;
            o.scene = value;
        } else if (arg == "--level") {
            if (!next(value)) return false;
            // Just the lower bound is known here; chooseLevel tests the upper one against the
            // loaded level list.
            if (!parseNumber(value, o.level) || o.level < 1) {
                error = "--level needs a level number from 1, not '" + std::string(value) + "'";
                return false;
            }
        } else if (arg == "--ads") {
            if (!next(value)) return false;
            if (value != "house" && value != "scripted") {
                error = "--ads needs house or scripted, not '" + std::string(value) + "'";
                return false;
            }
            o.ads = value;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--reduced-motion") {
            o.reducedMotion = true;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    if (o.headless && o.script.empty()) {
        error = "--headless needs --script FILE (or - for standard input): nothing would be shown";
        return false;
    }
    return true;
}

}  // namespace

// Values accepted before the bad argument stay in `options` after a failure. A repeated option
// takes its last value: "--seed 1 --seed 2" leaves 2.
engine::Status parseOptions(int argc, char** argv, Options& options) {
    std::string error;
    if (!parseInto(argc, argv, options, error)) return engine::Status::invalid(error);
    return engine::Status::success();
}

}  // namespace glimmer
