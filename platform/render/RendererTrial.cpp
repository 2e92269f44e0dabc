/*
 * Decides how a renderer is picked and remembers the outcome, either from a small text file in the
 * cache folder or from a child process that writes the same text on a pipe. formatTrial and
 * parseTrial define that text for both routes, so they must change together. planTrial picks the
 * route, and keptTrial and keepTrial read and replace the file. A TrialChild is started once and
 * then polled until it is done; each poll returns without waiting for a child that is still within
 * its time limit.
 */
#include "platform/render/RendererTrial.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/AppIdentity.h"
#include "platform/core/ChildProcess.h"

namespace engine {
namespace {

// First line of the text. parseTrial refuses any other, so changing it makes kept files invalid.
constexpr const char* kMagic = "renderer-trial 1";
constexpr long long kWeek = 7LL * 24 * 3600;

// An unset variable and an empty one give the same result, so callers test only for empty.
std::string variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

// Wall clock, because the stamp is compared by later processes.
long long secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Monotonic clock for the child's deadline, so setting the system time neither shortens nor
// extends it.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string trialFile() {
    const std::string folder = cacheFolder();
    return folder.empty() ? std::string() : folder + "/renderer-trial";
}

}  // namespace

// The first usable variable wins. The app's own override is taken as it stands, while the other
// two get the app's data folder appended. An empty result means there is nowhere to keep files,
// and keptTrial and keepTrial then do nothing.
std::string cacheFolder() {
    const AppIdentity& app = appIdentity();
    if (std::string dir = variable(app.settingPrefix + "CACHE_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative XDG_CACHE_HOME.
    if (std::string xdg = variable("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/" + app.dataFolderName;
    if (std::string home = variable("HOME"); !home.empty()) return home + "/.cache/" + app.dataFolderName;
    return {};
}

// Fields are told apart by line alone, so the display must hold no line break, and only the first
// line of a note is read back.
std::string formatTrial(const RendererTrial& trial, long long now) {
    std::ostringstream out;
    out << kMagic << '\n'
        << now << '\n'
        << trial.display << '\n'
        << (trial.software ? "software" : "accelerated") << '\n'
        << trial.note << '\n';
    return out.str();
}

std::optional<RendererTrial> parseTrial(const std::string& text, long long now, long long maxAgeSeconds) {
    std::istringstream in(text);
    std::string magic, when, display, choice, note;
    if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, when) ||
        !std::getline(in, display) || !std::getline(in, choice) || display.empty())
        return std::nullopt;
    // The note may be missing; the four lines before it may not.
    std::getline(in, note);
    long long at = 0;
    try {
        std::size_t used = 0;
        at = std::stoll(when, &used);
        // stoll stops at the first character that is no digit, so "12x" would pass as 12 without
        // this test.
        if (used != when.size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A trial from the future (a clock set back) is as doubtful as an old one.
    if (at > now || now - at > maxAgeSeconds) return std::nullopt;
    if (choice != "software" && choice != "accelerated") return std::nullopt;
    return RendererTrial{display, choice == "software", note};
}

std::optional<RendererTrial> keptTrial(const std::string& display) {
    const std::string path = trialFile();
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads at most 4096 bytes, however large the file is, then cuts the buffer to what arrived.
    std::string text(4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    auto trial = parseTrial(text, secondsNow(), kWeek);
    if (!trial || trial->display != display) return std::nullopt;
    return trial;
}

void keepTrial(const RendererTrial& trial) {
    const std::string path = trialFile();
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return;
    // Written aside and renamed, so a reader never sees half a file.
    const std::string aside = path + ".new";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out << formatTrial(trial, secondsNow());
        if (!out.flush()) return;
    }
    std::filesystem::rename(aside, path, error);
    if (error) std::filesystem::remove(aside, error);
}

// The order is the priority: a driver asked for beats a kept trial, and a kept trial beats a new
// one, with or without a GPU.
TrialPlan planTrial(bool driverAsked, bool haveKept, bool gpu) {
    if (driverAsked) return TrialPlan::LeaveAlone;
    if (haveKept) return TrialPlan::UseKept;
    return gpu ? TrialPlan::InGame : TrialPlan::InChild;
}

bool gpuPresent() {
    std::error_code error;
    // A missing /dev/dri sets the error and counts as no GPU. A name such as renderD128 matches;
    // card0 does not.
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Gives for example "wayland wayland-0 1920x1080". WAYLAND_DISPLAY wins when both variables are
// set. keptTrial compares keys exactly, so a new size finds no kept trial.
std::string displayKey(const std::string& videoDriver, int width, int height) {
    const std::string wayland = variable("WAYLAND_DISPLAY");
    return videoDriver + " " + (wayland.empty() ? variable("DISPLAY") : wayland) + " " +
           std::to_string(width) + "x" + std::to_string(height);
}

std::unique_ptr<TrialChild> TrialChild::start(const std::vector<std::string>& argv, double limitSeconds,
                                              std::string& why) {
    if (argv.empty()) {
        why = "no program to run";
        return nullptr;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // The child reads nothing, writes its trial on the pipe, and says nothing on our terminal (the OpenGL
    // driver talks); every other descriptor of ours is closed in it.
    ChildStart start;
    start.argv = argv;
    start.searchPath = false;
    start.stdoutTo = pipeEnds[1];
    const Result<pid_t> started = startChild(start);
    // Our copy of the write end must go, or the pipe would never report its end.
    close(pipeEnds[1]);
    if (!started.ok()) {
        close(pipeEnds[0]);
        why = started.error();
        return nullptr;
    }
    const pid_t pid = started.value();
    // Non-blocking, so the reads in poll() return at once when the pipe is empty.
    fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    std::unique_ptr<TrialChild> child(new TrialChild);
    child->pid_ = pid;
    child->out_ = pipeEnds[0];
    child->deadline_ = steadySeconds() + limitSeconds;
    return child;
}

// Once done_ is set the child is no longer ours to wait for and its pid may belong to another
// process, so it is killed only before that. The wait keeps it from staying a zombie.
TrialChild::~TrialChild() {
    if (out_ >= 0) close(out_);
    if (!done_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        int raw = 0;
        while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
    }
}

bool TrialChild::poll() {
    if (done_) return true;
    // A trial is a few lines; more than a page is not one.
    char buffer[1024];
    for (ssize_t got; out_ >= 0 && (got = read(out_, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;  // nothing more for now
        }
        // Past the limit the bytes are still read but dropped, so a talkative child does not block
        // on a full pipe.
        if (text_.size() < 4096) text_.append(buffer, static_cast<std::size_t>(got));
    }
    int raw = 0;
    const pid_t ended = waitpid(pid_, &raw, WNOHANG);
    if (ended == pid_) {
        finish(raw);
    } else if (ended < 0 && errno != EINTR) {
        done_ = true;
        failure_ = std::string("the trial could not be waited for: ") + std::strerror(errno);
    } else if (steadySeconds() > deadline_) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        done_ = true;
        failure_ = "the trial ran past its time limit and was stopped";
    }
    if (done_ && out_ >= 0) {
        close(out_);
        out_ = -1;
    }
    return done_;
}

// Called once the child has been reaped, with its raw wait status. A signal or a non-zero exit
// outweighs anything it wrote; only a clean exit gets its text parsed, and that must be stamped
// within the last hour.
void TrialChild::finish(int raw) {
    done_ = true;
    // What it wrote just before it ended is still in the pipe.
    char buffer[1024];
    for (ssize_t got; (got = read(out_, buffer, sizeof buffer)) > 0 && text_.size() < 4096;)
        text_.append(buffer, static_cast<std::size_t>(got));
    if (WIFSIGNALED(raw)) {
        failure_ = "the trial was ended by signal " + std::to_string(WTERMSIG(raw));
    } else if (WEXITSTATUS(raw) != 0) {
        failure_ = "the trial failed (exit status " + std::to_string(WEXITSTATUS(raw)) + ")";
    } else if (!(result_ = parseTrial(text_, secondsNow(), 3600))) {
        failure_ = "the trial wrote no trial";
    }
}

}  // namespace engine
