/*
 * Checks the SQLite-backed preference store, which loads its file when constructed, keeps changes
 * in memory and writes them only on save(). The tests look at what is on disk by opening a second
 * store on the same path. A large part covers files that cannot be used: those blocked for the
 * moment must stay untouched and refuse the save, while damaged or foreign ones are renamed aside
 * and replaced by a fresh database. The helpers at the top build damaged files and find the ones
 * set aside.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "support/AsNobody.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string randomBytes(std::size_t count) {
    // The fixed seed, with a generator whose output the standard defines, gives the same noise on
    // every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Names in `dir` that start with "<name>.corrupt-".
std::vector<std::string> asideFiles(const fs::path& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (file.rfind(name + ".corrupt-", 0) == 0) found.push_back(file);
    }
    // Directory order is unspecified. Sorting also puts a database before its own "-journal" file,
    // because the shorter name is a prefix of the longer; the sidecar test relies on that.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Preferences, ValuesSurviveSaveCloseAndReopen) {
    using namespace std::string_literals;
    // Quotes, SQL, a newline, UTF-8 and an embedded NUL must all come back byte for byte.
    const std::string kTricky = "it's \"quoted\"; DROP TABLE preferences;--\n\xc3\xa9\0after"s;
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        // The inner block closes this store before the file is opened again, so the values below
        // can only come from disk.
        engine::Preferences store(file);
        store.setInt("max", INT_MAX);
        store.setInt("min", INT_MIN);
        store.setFloat("tenth", 0.1f);
        store.setFloat("negative", -1234.5f);
        store.setString("empty", "");
        // The s suffix on the literal keeps its full length. Handling the value as a C string
        // would stop at the NUL and lose "after".
        store.setString("text", kTricky);
        store.setString("", "value under the empty key");
        ASSERT_TRUE(store.save().ok());
    }
    engine::Preferences reopened(file);
    EXPECT_EQ(reopened.getInt("max", 0), INT_MAX);
    EXPECT_EQ(reopened.getInt("min", 0), INT_MIN);
    // Exact comparison is intended: a float widened to double and narrowed again keeps its value,
    // so 0.1f must not drift.
    EXPECT_EQ(reopened.getFloat("tenth", 0), 0.1f);
    EXPECT_EQ(reopened.getFloat("negative", 0), -1234.5f);
    // A stored empty string is a value, not a missing key, so the default must not appear on the
    // next line.
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.getString("empty", "default"), "");
    EXPECT_EQ(reopened.getString("text"), kTricky);
    EXPECT_EQ(reopened.getString(""), "value under the empty key");
}

TEST(Preferences, ReadingAnotherTypeGivesTheDefault) {
    engine::Preferences store;
    store.setInt("int", 7);
    store.setFloat("float", 2.5f);
    // The text looks like a number on purpose: getInt must give the default and not parse it to
    // 12.
    store.setString("string", "12");

    EXPECT_EQ(store.getInt("float", -1), -1);
    EXPECT_EQ(store.getInt("string", -1), -1);
    EXPECT_EQ(store.getFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.getFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(store.getString("int", "none"), "none");
    EXPECT_EQ(store.getString("float", "none"), "none");
    EXPECT_EQ(store.getInt("absent", 42), 42);
}

TEST(Preferences, SettingAnotherTypeReplacesTheValue) {
    engine::Preferences store;
    store.setInt("key", 7);
    store.setString("key", "seven");
    // A key holds one value of one type, so the earlier 7 is gone and not kept beside the string.
    EXPECT_EQ(store.getInt("key", -1), -1);
    EXPECT_EQ(store.getString("key"), "seven");
}

TEST(Preferences, ChangesReachTheFileOnlyOnSave) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    engine::Preferences store(file);
    store.setInt("a", 1);
    // The temporary store loads from disk, so it sees what has been saved and not what the other
    // store holds in memory.
    EXPECT_FALSE(engine::Preferences(file).hasKey("a"));

    ASSERT_TRUE(store.save().ok());
    store.setInt("a", 2);
    store.setInt("b", 3);
    // Loaded between the change and the save, so it must still see 1 from the first save and no
    // "b" at all.
    engine::Preferences before(file);
    EXPECT_EQ(before.getInt("a"), 1);
    EXPECT_FALSE(before.hasKey("b"));

    ASSERT_TRUE(store.save().ok());
    engine::Preferences after(file);
    EXPECT_EQ(after.getInt("a"), 2);
    EXPECT_EQ(after.getInt("b"), 3);
}

TEST(Preferences, DeletionsReachTheFileOnSave) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    engine::Preferences store(file);
    store.setInt("keep", 1);
    store.setInt("drop", 2);
    ASSERT_TRUE(store.save().ok());

    store.deleteKey("drop");
    // Deleting a key that does not exist must do no harm to the save that follows.
    store.deleteKey("never there");
    EXPECT_FALSE(store.hasKey("drop"));
    ASSERT_TRUE(store.save().ok());
    engine::Preferences afterDelete(file);
    EXPECT_TRUE(afterDelete.hasKey("keep"));
    EXPECT_FALSE(afterDelete.hasKey("drop"));

    // Clearing memory is not enough: the rows written by earlier saves must go from the file too.
    store.deleteAll();
    ASSERT_TRUE(store.save().ok());
    EXPECT_FALSE(engine::Preferences(file).hasKey("keep"));
}

TEST(Preferences, NoFileIsWrittenWithoutSave) {
    TempDir dir;
    {
        // Destroying a store with unsaved changes must not write them.
        engine::Preferences store(dir / "prefs.db");
        store.setInt("a", 1);
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.db"));
}

TEST(Preferences, FailedSaveIsReportedAndKeepsTheValues) {
    TempDir dir;
    // The parent folder does not exist, so no database can be created there, yet the store must
    // still work in memory.
    engine::Preferences store(dir / "missing-folder" / "prefs.db");
    store.setInt("a", 1);
    // Taken after construction, so that only lines logged by the save are counted.
    std::uint64_t from = engine::logNextSequence();
    EXPECT_FALSE(store.save().ok());
    EXPECT_EQ(engine::logLinesSince(from).size(), 1u);
    EXPECT_EQ(store.getInt("a"), 1);

    // The same store tries again once the folder exists. A failed save must neither lose the
    // values nor block later saves.
    fs::create_directories(dir / "missing-folder");
    EXPECT_TRUE(store.save().ok());
    EXPECT_EQ(engine::Preferences(dir / "missing-folder" / "prefs.db").getInt("a"), 1);
}

// Each way a database file can be unusable, prepared at `file` inside `dir`.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

void writeTruncatedDatabase(const fs::path& file) {
    {
        engine::Preferences store(file);
        // 400 values of 200 characters are 80,000 bytes of text, enough to spread the database
        // over many pages, so cutting the file in half loses whole pages while the header stays
        // intact.
        for (int i = 0; i < 400; ++i)
            store.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        ASSERT_TRUE(store.save().ok());
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

class DamagedDatabase : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedDatabase, StartsEmptyMovesTheFileAsideAndSavesAFreshOne) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().damage(file);
    // Both facts are taken before a store is opened, because opening it moves the file away.
    const bool wasFile = fs::is_regular_file(file);
    const std::string damagedBytes = wasFile ? readBytes(file) : std::string();

    std::uint64_t from = engine::logNextSequence();
    engine::Preferences store(file);
    const auto lines = engine::logLinesSince(from);

    // key0 was stored in the truncated database, so this also shows that nothing is salvaged from
    // a damaged file.
    EXPECT_FALSE(store.hasKey("key0"));
    // Loading only clears the path; a new database appears with the next save.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("moved it to"), std::string::npos) << lines[0];

    const auto aside = asideFiles(dir.path(), "prefs.db");
    ASSERT_EQ(aside.size(), 1u);
    // The whole name must match: eight digits, T, six digits, Z, with no counter added when the
    // name is free.
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z)"))) << aside[0];
    if (wasFile) {
        EXPECT_EQ(readBytes(dir / aside[0]), damagedBytes);
    }

    store.setInt("fresh", 5);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(engine::Preferences(file).getInt("fresh"), 5);
}

// The last argument turns each case's name into part of the test name. GoogleTest accepts only
// letters, digits and underscores there, so these names have no spaces.
INSTANTIATE_TEST_SUITE_P(Preferences, DamagedDatabase,
                         ::testing::Values(DamageCase{"RandomBytes",
                                                      [](const fs::path& file) {
                                                          writeBytes(file, randomBytes(8192));
                                                      }},
                                           DamageCase{"TruncatedDatabase", writeTruncatedDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

// The families of open failures, with what the player had stored checked after the run's last save:
// a file that is only unusable for now stays exactly as it was; a damaged or foreign one is kept aside
// with its bytes and a fresh database takes its place.
// KeptInPlace: nothing read, nothing written. ReadInPlace: its values read, nothing written over it.
// MovedAside: set aside, a fresh file saved.
enum class Expect { KeptInPlace, ReadInPlace, MovedAside };

struct OpenFailure {
    const char* name;
    std::function<void(const fs::path& file)> prepare;  // turns a sound database with SoundOn 0 into the case
    Expect expect;
    // Forms the name looked for, "prefs.db.<tag>-", and is read only for MovedAside. Other cases
    // pass an empty string just to reach the fields after it.
    const char* asideTag = "corrupt";
    bool needsNobody = false;           // permissions mean nothing to root: run the case as nobody
    std::function<void()> during = {};  // held while the store loads and saves (a lock), released after
};

// Opening creates the file if it is missing, which the foreign schema case uses after removing the
// original. A failed ASSERT leaves only this helper, not the calling test.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(Preferences, OnlyDamageCountsAsDamage) {
    // Shared by two lambdas of the first case: one opens the connection and takes the lock, the
    // other ends it. Both capture it by reference, so it has to outlive the list.
    sqlite3* locker = nullptr;
    const std::vector<OpenFailure> cases = {
        {"locked by another process",
         [&](const fs::path& file) {
             ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
             // An exclusive transaction keeps other connections from reading as well as writing,
             // so the store cannot load even the stored value.
             ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         Expect::KeptInPlace, "", false,
         [&] {
             sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(locker);
             locker = nullptr;
         }},
        {"mode 000", [](const fs::path& file) { fs::permissions(file, fs::perms::none); },
         Expect::KeptInPlace, "", true},
        {"read-only (mode 0444)", [](const fs::path& file) { fs::permissions(file, fs::perms(0444)); },
         Expect::ReadInPlace, "", true},
        {"in a read-only folder",
         [](const fs::path& file) {
             // With the folder read-only too, neither a journal can be created next to the
             // database nor the database renamed.
             fs::permissions(file, fs::perms(0444));
             fs::permissions(file.parent_path(), fs::perms(0555));
         },
         Expect::ReadInPlace, "", true},
        {"a folder in place of its journal",
         [](const fs::path& file) { fs::create_directory(file.string() + "-journal"); }, Expect::ReadInPlace},
        {"a link in place of its journal",
         [](const fs::path& file) { fs::create_symlink("/nowhere", file.string() + "-journal"); },
         Expect::ReadInPlace},
        {"a directory",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         Expect::KeptInPlace},
        {"a FIFO",
         [](const fs::path& file) {
             // Opening a FIFO for reading normally waits for a writer, so a store that simply
             // opened the path could hang here.
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         },
         Expect::KeptInPlace},
        {"not a database", [](const fs::path& file) { writeBytes(file, randomBytes(4096)); },
         Expect::MovedAside},
        {"malformed",
         [](const fs::path& file) {
             // A sound header over pages of noise.
             std::string bytes = readBytes(file);
             const std::string noise = randomBytes(bytes.size());
             // The first 100 bytes are SQLite's file header. Keeping them makes the file look like
             // a database until its pages are read, unlike the case of pure noise.
             for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = noise[i];
             writeBytes(file, bytes);
         },
         Expect::MovedAside},
        {"foreign schema",
         [](const fs::path& file) {
             // A healthy SQLite file without a preferences table: it is not damaged, so it is set
             // aside under "foreign" and not "corrupt".
             fs::remove(file);
             runSql(file,
                    "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1)");
         },
         Expect::MovedAside, "foreign"},
        {"table renamed",
         [](const fs::path& file) { runSql(file, "ALTER TABLE preferences RENAME TO old_preferences"); },
         Expect::MovedAside, "foreign"},
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        {
            engine::Preferences store(file);
            store.setInt("SoundOn", 0);
            ASSERT_TRUE(store.save().ok());
        }
        c.prepare(file);
        const bool wasFile = fs::is_regular_file(file);
        // Only the MovedAside branch compares bytes, and those files are all readable, while
        // others may have had their permissions removed.
        const std::string before =
            wasFile && c.expect == Expect::MovedAside ? readBytes(file) : std::string();

        // Problems are returned as text and not raised with EXPECT, so the same body can run
        // directly or be passed to runAsNobody, and one comparison with an empty string covers
        // both.
        const std::function<std::string()> body = [&] {
            std::string found;
            engine::Preferences store(file);
            const bool readable = c.expect == Expect::ReadInPlace;
            if (store.hasKey("SoundOn") != readable)
                found += readable ? "the stored value was not read; " : "a value was read; ";
            if (readable && store.getInt("SoundOn", -1) != 0) found += "the wrong value was read; ";
            const bool keptInPlace = c.expect != Expect::MovedAside;
            // Held back covers both kinds that stay in place, including the one whose values could
            // be read: reading works, but saving must not.
            if (store.heldBack() != keptInPlace) found += "held back is wrong; ";
            store.setInt("SoundOn", 1);  // what the run's defaults would write at exit
            const engine::Status saved = store.save();
            // Failing is not enough; the failure must be Unavailable, which tells a file blocked
            // for now from other errors.
            if (keptInPlace && (saved.ok() || !saved.is(engine::Failure::Unavailable)))
                found += "the save was not refused; ";
            if (!keptInPlace && !saved.ok()) found += "the fresh save failed: " + saved.error + "; ";
            return found;
        };
        const std::string failures = c.needsNobody ? testsupport::runAsNobody(dir.path(), body) : body();
        // Releases the lock before the checks below, which open the same database again.
        if (c.during) c.during();
        EXPECT_EQ(failures, "");

        if (c.expect != Expect::MovedAside) {
            EXPECT_TRUE(asideFiles(dir.path(), "prefs.db").empty());
            if (wasFile) {
                // Permissions come back first, so the file can be opened again and the folder
                // emptied afterwards.
                fs::permissions(dir.path(), fs::perms(0755));
                fs::permissions(file, fs::perms(0644));
                std::error_code ec;
                // Removes the folder or link that some cases put in the journal's place. Most
                // cases have none, and the error code keeps that from throwing.
                fs::remove(file.string() + "-journal", ec);
                // The result tells the outcomes apart: 0 is the value stored at the start, 1 would
                // be the refused save, and -1 would mean the value is gone.
                EXPECT_EQ(engine::Preferences(file).getInt("SoundOn", -1), 0)
                    << "the stored value was written over";
            } else {
                // These are the directory and FIFO cases, where there is no stored value to
                // compare.
                EXPECT_FALSE(fs::is_regular_file(file)) << "something was saved in its place";
            }
        } else {
            std::vector<std::string> aside;
            for (const auto& entry : fs::directory_iterator(dir.path())) {
                const std::string name = entry.path().filename().string();
                // Matched by the case's own tag, since asideFiles knows only "corrupt".
                if (name.rfind(std::string("prefs.db.") + c.asideTag + "-", 0) == 0) aside.push_back(name);
            }
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readBytes(dir / aside[0]), before);
            EXPECT_EQ(engine::Preferences(file).getInt("SoundOn", -1), 1);
        }
    }
}

TEST(Preferences, SidecarsMoveWithTheDamagedFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    writeBytes(file, randomBytes(4096));
    writeBytes(dir / "prefs.db-journal", "journal bytes");

    engine::Preferences store(file);
    const auto aside = asideFiles(dir.path(), "prefs.db");
    ASSERT_EQ(aside.size(), 2u);  // the database and its journal
    EXPECT_FALSE(fs::exists(dir / "prefs.db-journal"));
    // aside[0] is the database, as the list is sorted. The journal must take the database's new
    // name plus "-journal", because that is how SQLite pairs the two.
    EXPECT_EQ(readBytes(dir / (aside[0] + "-journal")), "journal bytes");
}

TEST(Preferences, ASecondDamagedFileDoesNotReplaceTheFirst) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    writeBytes(file, "first damaged file, not a database at all");
    { engine::Preferences store(file); }
    // The two openings usually fall within the same second, and the stamp in the name is no finer
    // than that, so the second file needs a name of its own to avoid replacing the first.
    writeBytes(file, "second damaged file, not a database either");
    { engine::Preferences store(file); }

    const auto aside = asideFiles(dir.path(), "prefs.db");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readBytes(dir / aside[0]), readBytes(dir / aside[1])};
    // Which name holds which content is not promised, so the contents are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first damaged file, not a database at all");
    EXPECT_EQ(contents[1], "second damaged file, not a database either");
}

TEST(Preferences, SaveSetsAsideAFileDamagedWhileTheGameRan) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    engine::Preferences store(dir / "prefs.db");
    store.setInt("a", 1);
    writeBytes(file, randomBytes(4096));  // appears after the store was loaded

    // The save itself meets the damage: it moves the file aside, writes a fresh database from the
    // values in memory and still reports success.
    EXPECT_TRUE(store.save().ok());
    EXPECT_EQ(engine::Preferences(file).getInt("a"), 1);
    EXPECT_EQ(asideFiles(dir.path(), "prefs.db").size(), 1u);
}

TEST(Preferences, ProcessStoreIsInMemoryUntilOneIsInstalled) {
    // Starts from a known state, since the installed store is shared by the whole process.
    // Installing null leaves a store without a file, whose save succeeds with nothing to write to.
    engine::installPreferences(nullptr);
    engine::preferences().setInt("a", 1);
    EXPECT_TRUE(engine::preferences().save().ok());
    EXPECT_TRUE(engine::preferences().databasePath().empty());

    TempDir dir;
    engine::installPreferences(std::make_unique<engine::Preferences>(dir / "prefs.db"));
    // The new store replaces the in-memory one; the "a" set above is not carried over.
    EXPECT_FALSE(engine::preferences().hasKey("a"));
    EXPECT_EQ(engine::preferences().databasePath(), dir / "prefs.db");
    engine::installPreferences(nullptr);  // close the file before the folder goes
}

}  // namespace
