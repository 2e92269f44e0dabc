// Where an installed, moved or build-tree program finds its assets, and what it says when they are not
// all there.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/services/AssetFolder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Both strings come back in the expectations below: the prefix as PUZZLER_ASSET_DIR in a failure's
// text, the folder name as share/puzzler under a prefix.
engine::AppIdentity puzzler() {
    engine::AppIdentity identity;
    identity.settingPrefix = "PUZZLER_";
    identity.dataFolderName = "puzzler";
    return identity;
}
const engine::AppIdentity kIdentity = puzzler();

// An ofstream does not create folders, so the parents are made first. The stream is a temporary,
// closed at the end of its statement, so the file is on disk when this returns.
void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// A prefix as `cmake --install` leaves it: bin/ and share/puzzler/ with two assets.
struct Prefix {
    testsupport::TempDir root;
    fs::path bin() const { return root.path() / "bin"; }
    fs::path share() const { return root.path() / "share" / "puzzler"; }
    Prefix() {
        fs::create_directories(bin());
        touch(share() / "ui" / "a.svg");
        touch(share() / "sounds" / "b.txt");
    }
};

// Relative to the asset folder, and exactly the two files Prefix creates, so an untouched Prefix
// passes checkAssetFolder with this list.
constexpr std::array<std::string_view, 2> kExpected{"ui/a.svg", "sounds/b.txt"};

}  // namespace

TEST(AssetFolder, AnInstalledPrefixIsFoundFromItsProgramFolderWhereverItWasMoved) {
    Prefix prefix;
    // A sibling of the original, such as /tmp/abc-moved for /tmp/abc: rename cannot cross file
    // systems, and the same parent keeps it on one.
    const fs::path moved =
        prefix.root.path().parent_path() / (prefix.root.path().filename().string() + "-moved");
    fs::rename(prefix.root.path(), moved);
    // The program folder is given with a trailing slash, from which a plain parent_path() would
    // yield bin itself instead of the prefix. The empty last argument means no override.
    const engine::AssetSearch search =
        engine::searchAssetFolderFrom(kIdentity, (moved / "bin").string() + "/", "");
    fs::rename(moved, prefix.root.path());  // TempDir removes the original name
    EXPECT_TRUE(search.found);
    EXPECT_EQ(search.folder, (moved / "share" / "puzzler").string());
}

TEST(AssetFolder, TheBuildTreesNoteIsReadOnlyWhenNoInstalledFolderExists) {
    testsupport::TempDir build, source;
    touch(source.path() / "ui" / "a.svg");
    // The note ends in a newline, yet the folder expected below is the bare path, so the line end
    // must not become part of it.
    std::ofstream(build.path() / engine::kBuildTreeAssetsNote) << source.str() << "\n";
    const engine::AssetSearch fromBuild = engine::searchAssetFolderFrom(kIdentity, build.str(), "");
    EXPECT_TRUE(fromBuild.found);
    EXPECT_EQ(fromBuild.folder, source.str());

    // The same note beside an installed program loses to the installed folder.
    Prefix prefix;
    // Both candidates exist now, so this result can only come from the order in which they are
    // tried.
    std::ofstream(prefix.bin() / engine::kBuildTreeAssetsNote) << source.str() << "\n";
    EXPECT_EQ(engine::searchAssetFolderFrom(kIdentity, prefix.bin().string(), "").folder,
              prefix.share().string());
}

TEST(AssetFolder, TheOverrideIsTheOnlyPlaceLookedInAndIsNamedWhenItIsWrong) {
    Prefix prefix;
    // Never created, while the prefix beside it is complete: a search that fell back from a bad
    // override would succeed here.
    const std::string wrong = (prefix.root.path() / "typo").string();
    const engine::AssetSearch search = engine::searchAssetFolderFrom(kIdentity, prefix.bin().string(), wrong);
    EXPECT_FALSE(search.found);
    const engine::Status checked = engine::checkAssetFolder(search, kExpected);
    EXPECT_TRUE(checked.is(engine::Failure::Missing));
    EXPECT_NE(checked.error.find(wrong + " (from PUZZLER_ASSET_DIR)"), std::string::npos) << checked.error;
    // The valid installed folder must not appear in the message, which shows that it was not among
    // the places tried.
    EXPECT_EQ(checked.error.find(prefix.share().string()), std::string::npos) << checked.error;

    // The override carries a trailing slash and the folder found does not, so callers can compare
    // and join the path in one form.
    const engine::AssetSearch right =
        engine::searchAssetFolderFrom(kIdentity, prefix.bin().string(), prefix.share().string() + "/");
    EXPECT_EQ(right.folder, prefix.share().string());
    EXPECT_TRUE(engine::checkAssetFolder(right, kExpected).ok());
}

TEST(AssetFolder, AMissingFolderNamesEveryPlaceLookedIn) {
    testsupport::TempDir build;
    // The note can be read but names a folder that does not exist, so both candidates fail and
    // both must be reported.
    std::ofstream(build.path() / engine::kBuildTreeAssetsNote) << (build.path() / "gone").string() << "\n";
    const engine::Status checked =
        engine::checkAssetFolder(engine::searchAssetFolderFrom(kIdentity, build.str(), ""), kExpected);
    EXPECT_TRUE(checked.is(engine::Failure::Missing));
    // The installed candidate lies beside the program folder: for a build folder /tmp/t it is
    // /tmp/share/puzzler.
    EXPECT_NE(checked.error.find((build.path().parent_path() / "share" / "puzzler").string()),
              std::string::npos)
        << checked.error;
    EXPECT_NE(checked.error.find((build.path() / "gone").string()), std::string::npos) << checked.error;
}

TEST(AssetFolder, AnIncompleteFolderNamesItselfAndWhatItLacks) {
    Prefix prefix;
    fs::remove(prefix.share() / "sounds" / "b.txt");
    // A test for mere existence would accept this entry; the check has to insist on a file.
    fs::create_directories(prefix.share() / "ui" / "c.svg");  // a folder where a file should be
    constexpr std::array<std::string_view, 3> expected{"ui/a.svg", "sounds/b.txt", "ui/c.svg"};
    const engine::Status checked = engine::checkAssetFolder(
        engine::searchAssetFolderFrom(kIdentity, prefix.bin().string(), ""), expected);
    // The folder itself was found, so the failure is Damaged, where a folder found nowhere gives
    // Missing.
    EXPECT_TRUE(checked.is(engine::Failure::Damaged));
    // Of the three, ui/a.svg is intact, sounds/b.txt was removed and ui/c.svg is a folder: two are
    // missing.
    EXPECT_NE(checked.error.find(prefix.share().string() + " is incomplete: 2 of its 3 files are missing"),
              std::string::npos)
        << checked.error;
    EXPECT_NE(checked.error.find("sounds/b.txt, ui/c.svg"), std::string::npos) << checked.error;
}

TEST(AssetFolder, WithoutAProgramFolderTheFailureSaysSo) {
    // With neither a program folder nor an override there is no place to start from, and the check
    // must turn that into a failure.
    const engine::AssetSearch search = engine::searchAssetFolderFrom(kIdentity, "", "");
    EXPECT_FALSE(engine::checkAssetFolder(search, kExpected).ok());
}
