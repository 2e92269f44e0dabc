#include "platform/store/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

int filesIn(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(AtomicFile, WriteReplacesAndReadsBack) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/f.dat";
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("first version")).ok());
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("second")).ok());
    const engine::FileContents read = engine::readWholeFile(path, 1024);
    ASSERT_TRUE(read.status.ok()) << read.status.error;
    EXPECT_EQ(read.bytes, bytesOf("second"));
    EXPECT_EQ(filesIn(dir.str()), 1);  // no temporary file left behind
}

// Root ignores file modes, so the failure comes from a file-size limit in a child process.
TEST(AtomicFile, FailedWriteKeepsThePreviousFileAndRemovesTheTemporary) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/f.dat";
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("keep me")).ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const engine::Status status = engine::writeFileAtomically(path, std::vector<std::uint8_t>(4096, 'x'));
        ::_exit(!status.ok() && !status.error.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed and said why";
    EXPECT_EQ(engine::readWholeFile(path, 1024).bytes, bytesOf("keep me"));
    EXPECT_EQ(filesIn(dir.str()), 1);
}

TEST(AtomicFile, WriteIntoAMissingFolderFails) {
    testsupport::TempDir dir;
    EXPECT_FALSE(engine::writeFileAtomically(dir.str() + "/no/f.dat", bytesOf("x")).ok());
}

TEST(AtomicFile, ReadRefusesFilesOverTheCapAndTellsMissingApart) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/f.dat";
    ASSERT_TRUE(engine::writeFileAtomically(path, std::vector<std::uint8_t>(101, 1)).ok());
    const engine::FileContents big = engine::readWholeFile(path, 100);
    EXPECT_FALSE(big.status.ok());
    EXPECT_TRUE(big.tooLarge);
    EXPECT_TRUE(big.bytes.empty());
    EXPECT_EQ(engine::readWholeFile(path, 101).bytes.size(), 101u);

    const engine::FileContents none = engine::readWholeFile(dir.str() + "/none", 100);
    EXPECT_TRUE(none.missing);
    EXPECT_FALSE(none.status.ok());
    const engine::FileContents folder = engine::readWholeFile(dir.str(), 100);
    EXPECT_FALSE(folder.status.ok());
    EXPECT_FALSE(folder.missing);
}

TEST(AtomicFile, AWriteClearsTemporariesThatAnInterruptedWriteLeftBehind) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/MapData.dat";
    for (const char* name : {"/MapData.dat.tmp-a1B2c3", "/MapData.dat.tmp-zzzzzz"})
        std::fclose(std::fopen((dir.str() + name).c_str(), "wb"));
    std::fclose(std::fopen((dir.str() + "/Other.dat.tmp-a1B2c3").c_str(), "wb"));  // not ours: stays
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("levels")).ok());
    EXPECT_EQ(filesIn(dir.str()), 2);
    EXPECT_TRUE(fs::exists(dir.str() + "/Other.dat.tmp-a1B2c3"));
}
