#pragma once
// RendererTrial: the outcome of timing the accelerated renderer against SDL's software one, kept in the
// program's cache folder so that later starts on the same display skip the trial. The trial loads the
// OpenGL driver (on a software OpenGL that is tens of megabytes and a good part of the start) only to
// find, most times, that the software renderer is the one to keep.
#include <optional>
#include <string>

namespace engine {

struct RendererTrial {
    std::string display;  // what the outcome holds for: video driver, display name and window size
    bool software = false;
    std::string note;     // the figures the choice was made on, for the log
};

/// $XDG_CACHE_HOME/<data folder name>, or ~/.cache/<data folder name>; <prefix>CACHE_DIR replaces it.
/// Empty when none of them can be worked out.
std::string cacheFolder();

/// The text a trial is kept as, and the trial read back; nothing from text that is not one, or from a
/// trial older than `maxAgeSeconds` at `now` (seconds since the epoch).
std::string formatTrial(const RendererTrial& trial, long long now);
std::optional<RendererTrial> parseTrial(const std::string& text, long long now, long long maxAgeSeconds);

/// The trial kept for `display` in the cache folder, if it is recent enough (a week: a new graphics
/// driver is found again within one), and keeping one. Keeping fails quietly: the trial runs again.
std::optional<RendererTrial> keptTrial(const std::string& display);
void keepTrial(const RendererTrial& trial);

}  // namespace engine
