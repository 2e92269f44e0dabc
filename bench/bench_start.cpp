// Exec to the first present of the warm title in a real window, as scripts/start-time.sh times it beside
// a minimal SDL program: the game starts as a player's later starts do (the renderer trial and the
// rasters already in the cache) and the time runs from just before the exec to the wall clock the game
// logs with its first shown frame. Needs Xvfb (started here on a display it picks) or, without it, the
// display in DISPLAY; GLIMMERDROP_BIN names the game (build/bench/glimmerdrop by default).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// An Xvfb of our own, on the display it picks, for as long as the benchmark runs.
class OwnDisplay {
public:
    OwnDisplay() {
        int fd[2];
        if (pipe(fd) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fd[0]);
            freopen("/dev/null", "w", stderr);
            const std::string displayFd = std::to_string(fd[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1280x1024x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fd[1]);
        char number[16] = {};
        const ssize_t got = pid_ > 0 ? read(fd[0], number, sizeof number - 1) : -1;
        close(fd[0]);
        if (got > 0) name_ = ":" + std::string(number, number + got - (number[got - 1] == '\n' ? 1 : 0));
    }
    ~OwnDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Starts the game and reads its log until the first frame is shown: the seconds from just before the
// exec to that frame's wall clock, or nothing when the game said nothing of it. The game is stopped
// after `linger` seconds more (the first start of a cache stays to fill it).
std::optional<double> startOnce(const std::string& game, const std::string& data, double linger) {
    int fd[2];
    if (pipe(fd) != 0) return std::nullopt;
    const double before = wallSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 2);
        close(fd[0]);
        close(fd[1]);
        freopen("/dev/null", "w", stdout);
        execl(game.c_str(), game.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fd[1]);
    std::optional<double> shown;
    FILE* log = fdopen(fd[0], "r");
    char line[512];
    while (log && !shown && std::fgets(line, sizeof line, log)) {
        const char* at = std::strstr(line, "first frame shown");
        const char* wall = at ? std::strstr(at, "wall clock ") : nullptr;
        if (wall) shown = std::strtod(wall + 11, nullptr) - before;
    }
    if (linger > 0) usleep(static_cast<useconds_t>(linger * 1e6));
    kill(pid, SIGTERM);
    if (log) std::fclose(log);
    waitpid(pid, nullptr, 0);
    return shown;
}

void ExecToFirstPresentOfAWarmTitle(benchmark::State& state) {
    const char* bin = std::getenv("GLIMMERDROP_BIN");
    const std::string game = bin ? bin : "build/bench/glimmerdrop";
    if (access(game.c_str(), X_OK) != 0) {
        state.SkipWithError(("no game binary at " + game + " (set GLIMMERDROP_BIN)").c_str());
        return;
    }
    OwnDisplay display;
    if (!display.name().empty()) setenv("DISPLAY", display.name().c_str(), 1);
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no Xvfb and no DISPLAY to open the window on");
        return;
    }
    char dir[] = "/tmp/glimmer-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("GLIMMERDROP_CACHE_DIR", (std::string(dir) + "/cache").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string data = std::string(dir) + "/data";
    if (!startOnce(game, data, 3.0)) {  // fills the cache, as a player's first start does
        state.SkipWithError("the game showed no first frame");
    } else {
        for (auto _ : state) {
            const std::optional<double> seconds = startOnce(game, data, 0);
            if (!seconds) {
                state.SkipWithError("the game showed no first frame");
                break;
            }
            state.SetIterationTime(*seconds);
            usleep(200'000);  // the last one's window gone
        }
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(ExecToFirstPresentOfAWarmTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
