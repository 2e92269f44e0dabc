#pragma once
// RendererTrial: the outcome of timing the accelerated renderer against SDL's software one, kept in the
// program's cache folder so that later starts on the same display skip the trial. The trial loads the
// OpenGL driver (on a software OpenGL that is tens of megabytes and a good part of the start) only to
// find, most times, that the software renderer is the one to keep.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RendererTrial {
    std::string display;  // what the outcome holds for: video driver, display name and window size
    bool software = false;
    std::string note;  // the figures the choice was made on, for the log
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

/// How a window that starts picks its renderer. A renderer the player asked SDL for is left alone; a
/// kept trial is used as it is. Without one, a machine with a GPU runs the trial in the game as before
/// (its OpenGL driver is the one it will draw with); without a GPU the game starts at once with the
/// software renderer, the cheaper one where OpenGL draws in software, and a child process runs the
/// trial for the next start, so the game never loads the OpenGL driver itself.
enum class TrialPlan { LeaveAlone, UseKept, InGame, InChild };
TrialPlan planTrial(bool driverAsked, bool haveKept, bool gpuPresent);

/// True when the machine has a GPU render node (/dev/dri/renderD*).
bool gpuPresent();

/// What a trial holds for: video driver, display name and window size.
std::string displayKey(const std::string& videoDriver, int width, int height);

/// The hidden option a game started as the trial's child is given, followed by WIDTHxHEIGHT.
inline constexpr const char* kTrialOption = "--renderer-trial";

/// A child process that runs the trial and writes it on its standard output (formatTrial's text). It is
/// started without a shell, with no descriptor of ours but that pipe, and is never waited for: poll()
/// reads what it wrote and reaps it once it ends, and kills it once it runs past its time limit. Ending
/// the object kills and reaps a child still running, so none is left behind.
class TrialChild {
public:
    /// Starts `argv` (argv[0] a path); nullptr and `why` when it cannot be started.
    static std::unique_ptr<TrialChild> start(const std::vector<std::string>& argv, double limitSeconds,
                                             std::string& why);
    ~TrialChild();
    TrialChild(const TrialChild&) = delete;
    TrialChild& operator=(const TrialChild&) = delete;

    /// Never blocks. True once the child has ended (or was killed) and was reaped.
    bool poll();
    /// After poll() said true: the trial the child reported, or nothing and why not.
    const std::optional<RendererTrial>& result() const { return result_; }
    const std::string& failure() const { return failure_; }
    pid_t pid() const { return pid_; }

private:
    TrialChild() = default;
    void finish(int rawStatus);
    pid_t pid_ = -1;
    int out_ = -1;
    double deadline_ = 0;
    std::string text_;
    bool done_ = false;
    std::optional<RendererTrial> result_;
    std::string failure_;
};

}  // namespace engine
