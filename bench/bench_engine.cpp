// Engine core costs: a frame over many objects, resuming many waiting routines, and a whole
// head-less process from start to its first drawn frame.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"

namespace {

engine::EngineConfig bareConfig() {
    engine::EngineConfig config;
    config.display = false;
    config.audio = false;
    config.seeded = true;
    return config;
}

// The barrier emits no instructions but keeps the body from being optimised away, so what is
// measured is the engine's cost of reaching 1000 updates.
struct EmptyUpdate : engine::Component {
    void Update() override { benchmark::ClobberMemory(); }
};

void FrameOf1000EmptyUpdates(benchmark::State& state) {
    engine::Engine eng(bareConfig());
    for (int i = 0; i < 1000; ++i) eng.activeScene().create("o").add<EmptyUpdate>();
    // One untimed frame first, so work the new objects need only once is kept out of the figure.
    eng.frame(1.0 / 60);
    for (auto _ : state) eng.frame(1.0 / 60);
}
BENCHMARK(FrameOf1000EmptyUpdates);

// Never finishes: each resume runs to the next `co_await`, so the number of waiting routines stays
// at 1000 throughout the run.
struct Waiter : engine::Component {
    engine::Routine Loop() {
        for (;;) co_await engine::nextFrame();
    }
};

void Resume1000WaitingRoutines(benchmark::State& state) {
    engine::Engine eng(bareConfig());
    auto& w = eng.activeScene().create("w").add<Waiter>();
    eng.frame(1.0 / 60);
    for (int i = 0; i < 1000; ++i) w.StartCoroutine(w.Loop());
    // The loop calls the scheduler directly instead of `eng.frame()`, so the frame number is
    // counted on by hand and each pass presents a later frame than the one before.
    std::uint64_t frame = eng.time().frameCount;
    for (auto _ : state) {
        ++frame;
        eng.routines().resume(false, 0, 0, frame);
    }
}
BENCHMARK(Resume1000WaitingRoutines);

// Runs the game binary head-less with a one-frame script; the time covers start-up, the first
// drawn frame and exit, so it bounds "start to first frame" from above.
void ProcessStartToFirstFrame(benchmark::State& state) {
    const char* bin = std::getenv("GLIMMERDROP_BIN");
    const std::string path = bin ? bin : "build/bench/glimmerdrop";
    // Checked up front so a missing binary gets a message with its path; the default path is
    // relative to the working directory.
    if (access(path.c_str(), X_OK) != 0) {
        state.SkipWithError(("no game binary at " + path + " (set GLIMMERDROP_BIN)").c_str());
        return;
    }
    // `mkdtemp` writes the final name over the X's, so this must be a writable array. All
    // iterations share the folder, so only the first starts with it empty.
    char dir[] = "/tmp/glimmer-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            // The script's 9 bytes fit in the pipe's buffer, so the write does not wait for a
            // reader. The write end is closed before `execl`; otherwise the game would hold it
            // open itself and never see the end of its input.
            int fd[2];
            if (pipe(fd) != 0) _exit(3);
            if (write(fd[1], "frames 1\n", 9) != 9) _exit(3);
            close(fd[1]);
            dup2(fd[0], 0);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(path.c_str(), path.c_str(), "--headless", "--script", "-", "--data-dir", dir, "--seed", "1",
                  static_cast<char*>(nullptr));
            // Reached only if `execl` fails. `_exit` skips the exit handlers and buffered output
            // copied from the parent.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Covers a signal as well as the child's own codes 3 and 127. It breaks rather than
        // returns, so the folder is still removed below.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game exited with an error");
            break;
        }
    }
    std::system((std::string("rm -rf ") + dir).c_str());
}
BENCHMARK(ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
