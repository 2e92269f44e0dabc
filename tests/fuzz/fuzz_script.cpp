// libFuzzer target for the driver's script parser: any bytes as a script end in success or a script
// error naming the line, never a crash or undefined behaviour (numbers are range-checked before they are
// converted). The commands that would spend real time or write files parse their arguments as the real
// ones do and stop there, so the fuzzer explores the parser, not the frame loop.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/runtime/Runtime.h"

using engine::ScriptDriver;

namespace {

struct Harness {
    std::unique_ptr<engine::Engine> eng;
    std::ostringstream out;
    std::unique_ptr<ScriptDriver> driver;

    Harness() {
        engine::EngineConfig config;
        config.display = false;
        config.audio = false;
        eng = engine::createEngine(config);
        eng->registerScene("a", [](engine::Scene&) {});
        eng->registerScene("b", [](engine::Scene&) {});
        (void)eng->loadSceneNow("a");
        driver = std::make_unique<ScriptDriver>(*eng, out);
        driver->addCommand("frames", [](const ScriptDriver::Args& a) {
            ScriptDriver::expectArgs(a, 1, "frames N");
            (void)ScriptDriver::countArg(a, 0, "frame count", 216000);
        });
        driver->addCommand("seconds", [](const ScriptDriver::Args& a) {
            ScriptDriver::expectArgs(a, 1, "seconds S");
            (void)ScriptDriver::numberArg(a, 0, "seconds", 0, 3600);
        });
        driver->addCommand("screenshot", [](const ScriptDriver::Args& a) {
            ScriptDriver::expectArgs(a, 1, "screenshot FILE");
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;  // one engine for the whole run: building one per input would be the whole cost
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::streambuf* err = std::cerr.rdbuf(nullptr);  // the script errors are expected; keep the output quiet
    const int status = harness.driver->run(script, "fuzz");
    std::cerr.rdbuf(err);
    if (status != 0 && status != 1) __builtin_trap();
    harness.out.str({});
    return 0;
}
