/*
 * Checks how the engine picks, creates and locks its data folder. The folder comes from an
 * override set in code, the program's own environment variable, XDG_DATA_HOME or HOME, in that
 * order. Override, identity and environment belong to the whole process, so the tests that change
 * the override, the identity or HOME put them back at the end, or later tests would resolve
 * another folder. The lock tests take the lock twice, in one process or across a fork, and expect
 * the second attempt to be refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/AppIdentity.h"
#include "platform/store/DataFolder.h"
#include "support/TempDir.h"

namespace {

// A null variable means it is unset for the case, which is different from set but empty. A null
// override is passed on as an empty string.
struct EnvCase {
    const char* name;
    const char* override;
    const char* programDir;
    const char* xdg;
    const char* home;
    const char* expected;
};

void setOrClear(const char* name, const char* value) {
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

}  // namespace

TEST(DataFolder, FirstSourceThatIsSetWins) {
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const EnvCase& c : {
             // Each row drops the source that won before it, so the next one must win. The
             // trailing slashes check trimming: "/o/" must come back as "/o", and "/x/" must give
             // "/x/engine-tests" without a double slash.
             EnvCase{"override", "/o/", "/g", "/x", "/h", "/o"},
             {"program variable", nullptr, "/g", "/x", "/h", "/g"},
             {"XDG data home", nullptr, nullptr, "/x/", "/h", "/x/engine-tests"},
             {"relative XDG is ignored", nullptr, nullptr, "rel", "/h", "/h/.local/share/engine-tests"},
             {"home", nullptr, nullptr, nullptr, "/h", "/h/.local/share/engine-tests"},
         }) {
        SCOPED_TRACE(c.name);
        // An empty string clears the override. Without this call the "/o" of the first row would
        // win in every later row.
        engine::setDataFolder(c.override ? c.override : "");
        setOrClear("ENGINE_TEST_DATA_DIR", c.programDir);
        setOrClear("XDG_DATA_HOME", c.xdg);
        setOrClear("HOME", c.home);
        EXPECT_EQ(engine::dataFolder(), c.expected);
    }
    engine::setDataFolder("");
    ::unsetenv("ENGINE_TEST_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(DataFolder, IsCreatedOnDemandWithItsParents) {
    testsupport::TempDir dir;
    // Two levels, a and b, are missing here, so creating only the last one would fail.
    engine::setDataFolder(dir.str() + "/a/b");
    const engine::Result<std::string> folder = engine::createDataFolder();
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_EQ(folder.value(), dir.str() + "/a/b");
    EXPECT_TRUE(std::filesystem::is_directory(folder.value()));
    EXPECT_TRUE(engine::createDataFolder().ok());  // already there
    engine::setDataFolder("");
}

TEST(DataFolder, AFileInTheWayIsAnError) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/file";
    std::fclose(std::fopen(path.c_str(), "w"));
    // The path exists but is a regular file, so "already exists" must not be taken for success.
    // The next line covers a file standing where a parent folder is needed.
    EXPECT_FALSE(engine::createFolders(path).ok());
    EXPECT_FALSE(engine::createFolders(path + "/below").ok());
}

TEST(DataFolder, IsNamedByTheProgramsIdentity) {
    const engine::AppIdentity saved = engine::appIdentity();
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    engine::AppIdentity other = saved;
    // The variable's name is this prefix followed by DATA_DIR, so OTHER_PROGRAM_DATA_DIR is read
    // from here on and ENGINE_TEST_DATA_DIR no longer counts.
    other.settingPrefix = "OTHER_PROGRAM_";
    other.dataFolderName = "other-program";
    engine::setAppIdentity(other);
    engine::setDataFolder("");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/h", 1);
    ::setenv("ENGINE_TEST_DATA_DIR", "/suite", 1);  // another program's variable is not ours
    EXPECT_EQ(engine::dataFolder(), "/h/.local/share/other-program");
    ::setenv("OTHER_PROGRAM_DATA_DIR", "/other", 1);
    // The variable was set after the previous call, so this also shows that the folder is worked
    // out anew on each call and not remembered.
    EXPECT_EQ(engine::dataFolder(), "/other");
    ::unsetenv("OTHER_PROGRAM_DATA_DIR");
    ::unsetenv("ENGINE_TEST_DATA_DIR");
    ::setenv("HOME", savedHome.c_str(), 1);
    engine::setAppIdentity(saved);
}

TEST(DataFolder, OneLockAtATimeAndItIsGivenBackWithItsHolder) {
    testsupport::TempDir dir;
    engine::Result<engine::DataFolderLock> first = engine::lockDataFolder(dir.str());
    ASSERT_TRUE(first.ok()) << first.error();
    // Same process, same folder: the refusal must hold here too, which a plain POSIX record lock
    // would not give, since those never conflict within one process.
    const engine::Result<engine::DataFolderLock> second = engine::lockDataFolder(dir.str());
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(second.is(engine::Failure::Unavailable));
    EXPECT_NE(second.error().find("already running"), std::string::npos) << second.error();

    // The holder is still in scope, so it is release() and not the destructor that frees the lock
    // for the next line.
    first.value().release();
    EXPECT_TRUE(engine::lockDataFolder(dir.str()).ok());
}

TEST(DataFolder, SomethingElseInPlaceOfTheLockFileIsSetAsideAndTheLockHolds) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and get both paths as
        // arguments.
        void (*make)(const std::string& lockPath, const std::string& folder);
    };
    const Case cases[] = {
        {"a symbolic link to a file elsewhere",
         [](const std::string& lock, const std::string& folder) {
             std::ofstream(folder + "/elsewhere") << "x";
             std::filesystem::create_symlink(folder + "/elsewhere", lock);
         }},
        {"a dangling symbolic link",
         [](const std::string& lock, const std::string&) {
             std::filesystem::create_symlink("/nowhere/at/all", lock);
         }},
        {"a folder",
         [](const std::string& lock, const std::string&) { std::filesystem::create_directory(lock); }},
        {"a FIFO",
         [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string lockPath = dir.str() + "/instance.lock";
        c.make(lockPath, dir.str());
        engine::Result<engine::DataFolderLock> first = engine::lockDataFolder(dir.str());
        ASSERT_TRUE(first.ok()) << first.error();
        // symlink_status does not follow links. With plain status, a link to a regular file would
        // pass even if it had been left in place.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lockPath)));
        // The second copy is refused, as with an ordinary lock file.
        const engine::Result<engine::DataFolderLock> second = engine::lockDataFolder(dir.str());
        ASSERT_FALSE(second.ok());
        EXPECT_TRUE(second.is(engine::Failure::Unavailable)) << second.error();
        // Exactly one: the first call moves the odd thing away, and the refused second call must
        // not move the real lock file as well.
        int keptAside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.str()))
            if (entry.path().filename().string().starts_with("instance.lock.not-a-lock-")) ++keptAside;
        EXPECT_EQ(keptAside, 1) << "the thing in its place is kept, not deleted";
    }
}

TEST(DataFolder, AnotherProcessCannotTakeTheLock) {
    testsupport::TempDir dir;
    engine::Result<engine::DataFolderLock> held = engine::lockDataFolder(dir.str());
    ASSERT_TRUE(held.ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 0 when refused, 1 when it got the lock. _exit skips
    // destructors and exit handlers, so the child does not delete the parent's temporary folder.
    if (child == 0) ::_exit(engine::lockDataFolder(dir.str()).ok() ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only after a normal exit, so a child killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a second process took the lock";
}
