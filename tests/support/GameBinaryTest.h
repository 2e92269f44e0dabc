#pragma once
// A test that runs the built game: skipped outside ctest (which names the binary), with a work folder
// for the script and its output and a data folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace testsupport {

class GameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GLIMMERDROP_BIN")) GTEST_SKIP() << "GLIMMERDROP_BIN is not set (run through ctest)";
    }
    std::string dataDir() const { return (data_.path() / "data").string(); }
    /// Runs `script` with this test's data folder followed by `args`.
    GameRun runWithArgs(const std::string& script, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", dataDir()});
        return runGame(script, args, work_.str());
    }
    TempDir work_, data_;
};

}  // namespace testsupport
