// Log levels: debug lines are kept for the driver but reach the terminal only when asked for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace {

// What one line of each level puts on stderr, and whether the ring kept it.
struct Written {
    std::string stderrText;
    std::vector<std::string> kept;
};

Written writeOneOfEach(bool verbose) {
    engine::setLogEcho(true);
    engine::setLogVerbose(verbose);
    std::uint64_t from = engine::logNextSequence();
    testing::internal::CaptureStderr();
    engine::logDebug("temp is: 3");
    engine::log("plain line");
    engine::logWarning("careful");
    Written w{testing::internal::GetCapturedStderr(), engine::logLinesSince(from)};
    engine::setLogVerbose(false);
    engine::setLogEcho(false);
    return w;
}

}  // namespace

TEST(Log, DebugLinesAreKeptButEchoedOnlyWhenVerbose) {
    const Written quiet = writeOneOfEach(false);
    EXPECT_EQ(quiet.stderrText, "plain line\nwarning: careful\n");
    EXPECT_EQ(quiet.kept, (std::vector<std::string>{"temp is: 3", "plain line", "careful"}));

    const Written verbose = writeOneOfEach(true);
    EXPECT_EQ(verbose.stderrText, "temp is: 3\nplain line\nwarning: careful\n");
    EXPECT_EQ(verbose.kept, quiet.kept);
}
