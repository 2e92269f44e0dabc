/*
 * Replaces a file as a whole, so that a reader finds either the old or the new content, and reads
 * a file back up to a size cap. A write goes through a temporary file beside the target, which is
 * why the tests count the folder's entries as well as comparing bytes. Results tell a missing
 * file, a damaged one and an unavailable one apart. Failures that need a resource limit or might
 * hang are provoked in a child process, which reports through its exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/store/AtomicFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Counts entries of every kind; the iterator leaves out "." and "..".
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
    const engine::Result<std::vector<std::uint8_t>> read = engine::readWholeFile(path, 1024);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), bytesOf("second"));
    EXPECT_EQ(filesIn(dir.str()), 1);  // no temporary file left behind
}

// Root ignores file modes, so the failure comes from a file-size limit in a child process.
TEST(AtomicFile, FailedWriteKeepsThePreviousFileAndRemovesTheTemporary) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/f.dat";
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("keep me")).ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ignores SIGXFSZ, so going over the limit makes the write return an error instead
    // of killing the process. It leaves through _exit, which runs no destructors; otherwise its
    // copy of the TempDir could delete the folder the parent still has to look at.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 100 bytes is less than the 4,096 written below. The hard limit is lowered too, and an
        // ordinary process cannot raise that again, so this belongs in the child.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const engine::Status status = engine::writeFileAtomically(path, std::vector<std::uint8_t>(4096, 'x'));
        ::_exit(!status.ok() && !status.error.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // False if a signal ended the child, in which case its exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed and said why";
    EXPECT_EQ(engine::readWholeFile(path, 1024).value(), bytesOf("keep me"));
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
    // 101 bytes against a cap of 100 is refused; the next read shows that a file exactly as large
    // as its cap is accepted.
    const engine::Result<std::vector<std::uint8_t>> big = engine::readWholeFile(path, 100);
    EXPECT_TRUE(big.is(engine::Failure::Damaged)) << big.error();
    EXPECT_EQ(engine::readWholeFile(path, 101).value().size(), 101u);

    EXPECT_TRUE(engine::readWholeFile(dir.str() + "/none", 100).is(engine::Failure::Missing));
    // A folder exists but cannot be read as a file, so it is reported differently from a missing
    // path.
    EXPECT_TRUE(engine::readWholeFile(dir.str(), 100).is(engine::Failure::Unavailable));
}

// A FIFO or a device in a file's place is refused without being opened: opening a FIFO for reading waits
// for a writer forever. The child gives up after two seconds, so a hang fails the test instead of hanging it.
TEST(AtomicFile, SpecialFilesAreRefusedWithoutWaiting) {
    testsupport::TempDir dir;
    const std::string fifo = dir.str() + "/MapData.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The alarm is not handled, so SIGALRM kills a child that hangs and the WIFEXITED check below
    // fails.
    if (child == 0) {
        ::alarm(2);
        const bool fifoRefused = engine::readWholeFile(fifo, 100).is(engine::Failure::Unavailable);
        // This device never reaches an end, so reading it until the end would not finish.
        const bool deviceRefused = engine::readWholeFile("/dev/zero", 100).is(engine::Failure::Unavailable);
        const bool writeRefused =
            engine::writeFileAtomically(fifo, std::vector<std::uint8_t>{1}).is(engine::Failure::Unavailable);
        ::_exit(fifoRefused && deviceRefused && writeRefused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the read waited on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat info {};
    // lstat looks at the entry itself, without following a link.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));  // left where it was
}

TEST(AtomicFile, ALinkedFileIsWrittenThroughToItsTarget) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "real");
    const std::string target = dir.str() + "/real/MapData.dat";
    const std::string link = dir.str() + "/MapData.dat";
    fs::create_symlink(target, link);  // dangling until the first write
    ASSERT_TRUE(engine::writeFileAtomically(link, bytesOf("one")).ok());
    ASSERT_TRUE(engine::writeFileAtomically(link, bytesOf("two")).ok());
    // Renaming the temporary over the link's own path would have put a plain file in its place and
    // left the target without the new bytes.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(engine::readWholeFile(target, 100).value(), bytesOf("two"));
    EXPECT_EQ(engine::readWholeFile(link, 100).value(), bytesOf("two"));
}

TEST(AtomicFile, FilesKeepTheirModeAndNewOnesAre0644) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/f.dat";
    // With this mask a file created as 0644 would end up as 0600, so the check below shows that
    // the mode is set explicitly. The mask belongs to the whole process and is restored at the
    // end.
    const mode_t oldMask = ::umask(077);  // the mode is the file's own, not the umask's
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("a")).ok());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
    // The second write makes a new file, which has to take over this mode rather than go back to
    // 0644.
    fs::permissions(path, fs::perms(0600));
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("b")).ok());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    ::umask(oldMask);
}

TEST(AtomicFile, StartUpClearsTemporariesOfAnInterruptedWrite) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/MapData.dat";
    // Opening for writing and closing at once leaves an empty file. This name ends in six letters
    // and digits after "tmp-", the form that is cleared; the longer one below must be kept.
    std::fclose(std::fopen((dir.str() + "/MapData.dat.tmp-a1B2c3").c_str(), "wb"));
    std::fclose(std::fopen((dir.str() + "/MapData.dat.tmp-longer-name").c_str(), "wb"));  // not one of ours
    engine::clearInterruptedWrites(path);
    EXPECT_FALSE(fs::exists(dir.str() + "/MapData.dat.tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(dir.str() + "/MapData.dat.tmp-longer-name"));
}

TEST(AtomicFile, AWriteClearsTemporariesThatAnInterruptedWriteLeftBehind) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/MapData.dat";
    for (const char* name : {"/MapData.dat.tmp-a1B2c3", "/MapData.dat.tmp-zzzzzz"})
        std::fclose(std::fopen((dir.str() + name).c_str(), "wb"));
    std::fclose(std::fopen((dir.str() + "/Other.dat.tmp-a1B2c3").c_str(), "wb"));  // not ours: stays
    ASSERT_TRUE(engine::writeFileAtomically(path, bytesOf("levels")).ok());
    // Of the three temporaries two are gone; what is left is the written file and the one
    // belonging to Other.dat.
    EXPECT_EQ(filesIn(dir.str()), 2);
    EXPECT_TRUE(fs::exists(dir.str() + "/Other.dat.tmp-a1B2c3"));
}
