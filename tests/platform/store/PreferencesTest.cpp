#include "platform/store/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string randomBytes(std::size_t count) {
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
        if (file.rfind(name + ".corrupt-", 0) == 0) found.push_back(file);
    }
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
        engine::Preferences store(file);
        store.setInt("max", INT_MAX);
        store.setInt("min", INT_MIN);
        store.setFloat("tenth", 0.1f);
        store.setFloat("negative", -1234.5f);
        store.setString("empty", "");
        store.setString("text", kTricky);
        store.setString("", "value under the empty key");
        ASSERT_TRUE(store.save());
    }
    engine::Preferences reopened(file);
    EXPECT_EQ(reopened.getInt("max", 0), INT_MAX);
    EXPECT_EQ(reopened.getInt("min", 0), INT_MIN);
    EXPECT_EQ(reopened.getFloat("tenth", 0), 0.1f);
    EXPECT_EQ(reopened.getFloat("negative", 0), -1234.5f);
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.getString("empty", "default"), "");
    EXPECT_EQ(reopened.getString("text"), kTricky);
    EXPECT_EQ(reopened.getString(""), "value under the empty key");
}

TEST(Preferences, ReadingAnotherTypeGivesTheDefault) {
    engine::Preferences store;
    store.setInt("int", 7);
    store.setFloat("float", 2.5f);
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
    EXPECT_EQ(store.getInt("key", -1), -1);
    EXPECT_EQ(store.getString("key"), "seven");
}

TEST(Preferences, ChangesReachTheFileOnlyOnSave) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    engine::Preferences store(file);
    store.setInt("a", 1);
    EXPECT_FALSE(engine::Preferences(file).hasKey("a"));

    ASSERT_TRUE(store.save());
    store.setInt("a", 2);
    store.setInt("b", 3);
    engine::Preferences before(file);
    EXPECT_EQ(before.getInt("a"), 1);
    EXPECT_FALSE(before.hasKey("b"));

    ASSERT_TRUE(store.save());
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
    ASSERT_TRUE(store.save());

    store.deleteKey("drop");
    store.deleteKey("never there");
    EXPECT_FALSE(store.hasKey("drop"));
    ASSERT_TRUE(store.save());
    engine::Preferences afterDelete(file);
    EXPECT_TRUE(afterDelete.hasKey("keep"));
    EXPECT_FALSE(afterDelete.hasKey("drop"));

    store.deleteAll();
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(engine::Preferences(file).hasKey("keep"));
}

TEST(Preferences, NoFileIsWrittenWithoutSave) {
    TempDir dir;
    {
        engine::Preferences store(dir / "prefs.db");
        store.setInt("a", 1);
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.db"));
}

TEST(Preferences, FailedSaveIsReportedAndKeepsTheValues) {
    TempDir dir;
    engine::Preferences store(dir / "missing-folder" / "prefs.db");
    store.setInt("a", 1);
    std::uint64_t from = engine::logNextSequence();
    EXPECT_FALSE(store.save());
    EXPECT_EQ(engine::logLinesSince(from).size(), 1u);
    EXPECT_EQ(store.getInt("a"), 1);

    fs::create_directories(dir / "missing-folder");
    EXPECT_TRUE(store.save());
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
        for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        ASSERT_TRUE(store.save());
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

class DamagedDatabase : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedDatabase, StartsEmptyMovesTheFileAsideAndSavesAFreshOne) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().damage(file);
    const bool wasFile = fs::is_regular_file(file);
    const std::string damagedBytes = wasFile ? readBytes(file) : std::string();

    std::uint64_t from = engine::logNextSequence();
    engine::Preferences store(file);
    const auto lines = engine::logLinesSince(from);

    EXPECT_FALSE(store.hasKey("key0"));
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("moved it to"), std::string::npos) << lines[0];

    const auto aside = asideFiles(dir.path(), "prefs.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z)"))) << aside[0];
    if (wasFile) {
        EXPECT_EQ(readBytes(dir / aside[0]), damagedBytes);
    }

    store.setInt("fresh", 5);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(engine::Preferences(file).getInt("fresh"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, DamagedDatabase,
    ::testing::Values(DamageCase{"RandomBytes", [](const fs::path& file) { writeBytes(file, randomBytes(8192)); }},
                      DamageCase{"TruncatedDatabase", writeTruncatedDatabase},
                      DamageCase{"DirectoryAtThePath", [](const fs::path& file) { fs::create_directory(file); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Preferences, UnreadableFileIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions; a directory at the path "
                                          "covers the unreadable case instead";
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        engine::Preferences store(file);
        store.setInt("key0", 1);
        ASSERT_TRUE(store.save());
    }
    fs::permissions(file, fs::perms::none);
    engine::Preferences store(file);
    EXPECT_FALSE(store.hasKey("key0"));
    EXPECT_EQ(asideFiles(dir.path(), "prefs.db").size(), 1u);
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
    EXPECT_EQ(readBytes(dir / (aside[0] + "-journal")), "journal bytes");
}

TEST(Preferences, ASecondDamagedFileDoesNotReplaceTheFirst) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    writeBytes(file, "first damaged file, not a database at all");
    { engine::Preferences store(file); }
    writeBytes(file, "second damaged file, not a database either");
    { engine::Preferences store(file); }

    const auto aside = asideFiles(dir.path(), "prefs.db");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readBytes(dir / aside[0]), readBytes(dir / aside[1])};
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

    EXPECT_TRUE(store.save());
    EXPECT_EQ(engine::Preferences(file).getInt("a"), 1);
    EXPECT_EQ(asideFiles(dir.path(), "prefs.db").size(), 1u);
}

TEST(Preferences, ProcessStoreIsInMemoryUntilOneIsInstalled) {
    engine::installPreferences(nullptr);
    engine::preferences().setInt("a", 1);
    EXPECT_TRUE(engine::preferences().save());
    EXPECT_TRUE(engine::preferences().databasePath().empty());

    TempDir dir;
    engine::installPreferences(std::make_unique<engine::Preferences>(dir / "prefs.db"));
    EXPECT_FALSE(engine::preferences().hasKey("a"));
    EXPECT_EQ(engine::preferences().databasePath(), dir / "prefs.db");
    engine::installPreferences(nullptr);  // close the file before the folder goes
}

}  // namespace
