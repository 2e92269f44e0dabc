// The script driver's own commands with numbers from outside: every one is range-checked before it is
// converted, so a script can neither run for hours nor reach undefined behaviour.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/driver/JsonWriter.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/runtime/Runtime.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Outcome {
    int status;
    std::string err;
};

// Runs a script in a driver of its own and returns its status with what it wrote to stderr. The
// name "t" passed to run is what the error lines are expected to start with.
Outcome runScript(Engine& eng, const std::string& script) {
    std::ostringstream out;
    ScriptDriver driver(eng, out);
    std::istringstream in(script);
    testing::internal::CaptureStderr();
    const int status = driver.run(in, "t");
    return {status, testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(ScriptDriver, OutOfRangeNumbersAreCleanScriptErrors) {
    const std::unique_ptr<Engine> owner = createEngine(testsupport::quietConfig());
    Engine& eng = *owner;
    eng.registerScene("s", [](Scene&) {});
    ASSERT_TRUE(eng.loadSceneNow("s"));
    for (const char* line :
         {"seconds 1e18", "seconds 1e300", "seconds -0", "seconds nan", "seconds inf", "seconds -1",
          "seconds 3601", "frames 1e18", "frames 99999999999", "frames -0", "frames -1", "frames 216001",
          "down 1e300 0", "move 0 -1e300", "up nan 0", "down inf 1"}) {
        SCOPED_TRACE(line);
        const std::uint64_t before = eng.time().frameCount;
        const Outcome o = runScript(eng, std::string(line) + "\n");
        EXPECT_EQ(o.status, 1);
        // Searching backwards from position 0 can match only at the very start of the message.
        EXPECT_EQ(o.err.rfind("t:1: ", 0), 0u) << o.err;
        EXPECT_EQ(eng.time().frameCount, before) << "frames ran for a refused line";
    }
    const Outcome fine = runScript(eng, "seconds 0.5\nframes 3\ndown 10 20\nup 10 20\n");
    EXPECT_EQ(fine.status, 0) << fine.err;
}

TEST(JsonWriter, InvalidUtf8BecomesTheReplacementCharacterAndValidUtf8PassesThrough) {
    struct Case {
        std::string in, out;
    };
    // Each byte that belongs to no valid sequence becomes one replacement character, so the three
    // bytes of an encoded surrogate give three. The literal is split after \xff because the hex
    // escape would otherwise take in the b, and the explicit length 4 keeps the zero byte at the
    // end.
    for (const Case& c : {Case{"caf\xc3\xa9", "\"caf\xc3\xa9\""},
                          {"\xf0\x9f\x8c\x9f", "\"\xf0\x9f\x8c\x9f\""},
                          {"a\xff"
                           "b",
                           "\"a\\ufffdb\""},
                          {"\xc3", "\"\\ufffd\""},
                          {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
                          {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
                          {"\x80x", "\"\\ufffdx\""},
                          {std::string("nul\0", 4), "\"nul\\u0000\""}}) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(JsonWriter::escape(c.in), c.out);
    }
}

TEST(ScriptDriver, AtAWindowsBeatFramesTakeRealTimeAndUnpacedTheyDoNot) {
    const std::unique_ptr<Engine> owner = createEngine(testsupport::quietConfig());
    Engine& eng = *owner;
    eng.registerScene("s", [](Scene&) {});
    ASSERT_TRUE(eng.loadSceneNow("s"));
    std::ostringstream out;
    ScriptDriver driver(eng, out);
    using Clock = std::chrono::steady_clock;
    auto timed = [&](const char* line) {
        const auto start = Clock::now();
        driver.runLine(line);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // Ten beats of 0.05 s make 0.5 s. The bound of 0.45 s is nine beats, so it holds even if one
    // of the frames does not wait.
    driver.setBeat(0.05);
    // Ten frames at 20 a second cannot come in under half a second, however fast the machine.
    EXPECT_GE(timed("frames 10"), 0.45);
    driver.setBeat(0);
    const double unpaced = timed("frames 10");
    EXPECT_LT(unpaced, 0.45) << "without a beat the frames run as they come";
}
