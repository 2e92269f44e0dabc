/*
 * Exercises the static fields of PlayerInfo against a preference store: what a load puts in them,
 * what a save writes, and what a reset brings back. The fixture resets the fields, replaces the
 * store and fixes the clock around each test, because the three are shared by the whole process. A
 * typical test sets fields or stored keys, calls SaveValues, Init or GetSavedValued, and then
 * reads the other side. Moments are unsigned 64-bit tick counts stored as decimal text, and a
 * moment that cannot be read falls back to the clock, which is why the clock must be fixed before
 * a load. The last tests check parseTicks, resetToInitial and the product link without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "platform/core/Log.h"
#include "platform/services/WallClock.h"
#include "platform/store/Preferences.h"
#include "support/TempDir.h"

namespace {

using glimmer::PlayerInfo;

// 18446744073709551615, above the signed 64-bit range, so a moment that passed through a signed
// type or a float on its way to the store would come back changed.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kLoadMoment = 638448048000000000;  // 2024-02-29T12:00 local

// An in-memory store that also notes the key of every write, in order.
class RecordingPreferences : public engine::Preferences {
public:
    std::vector<std::string> writtenKeys;

    // The key is noted first and the call then goes to the base class, so the store still holds
    // the value and can be read back as usual.
    void setInt(std::string_view key, int value) override {
        writtenKeys.emplace_back(key);
        Preferences::setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        writtenKeys.emplace_back(key);
        Preferences::setFloat(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        writtenKeys.emplace_back(key);
        Preferences::setString(key, value);
    }
};

// The fields under test are static, so a value left by one test would be seen by the next. Both
// ends of a test therefore put the fields, the store and the clock back.
class PlayerInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerInfo::resetToInitial();
        // Drops a store left by an earlier test. The tests go on to use store() directly after
        // this, so a null install still leaves a working store behind it.
        engine::installPreferences(nullptr);
        engine::wallClock().setFixed(kLoadMoment);
    }
    void TearDown() override {
        engine::wallClock().useRealTime();
        engine::installPreferences(nullptr);
        PlayerInfo::resetToInitial();
    }

    // Asks for the current store at each call. A test may install another store halfway through,
    // and a reference kept from before would then name the old one.
    static engine::Preferences& store() { return engine::preferences(); }

    // Every persisted field set away from its Initial and Absent values.
    static void setEveryPersistedField() {
        PlayerInfo::soundOnn = false;
        PlayerInfo::showLikeWindowAgain = 0;
        PlayerInfo::gameOverCounter = 7;
        PlayerInfo::lastChestOpened = kMax;
        PlayerInfo::isRewardAvailable = 1;
        PlayerInfo::rewardValue = 30;
        // The first theme is unlocked by default, so it is locked here. With a 1 in that place a
        // load that skipped the element would go unnoticed.
        PlayerInfo::themesUnlocked = {0, 1, 1, 0, 1};
        // Five different values, with both ends of the range among them, so that two elements
        // stored under each other's index would show.
        PlayerInfo::themesLockTime = {kMax - 1, 0, 1, 621355968000000000, kMax};
        PlayerInfo::currentUnlockedLevel = 42;
        PlayerInfo::currentPlay = 41;
        PlayerInfo::rateMeShown = true;
        PlayerInfo::currentVehicle = 3;
        // 12.34 has no exact binary form, so it comes back equal only if the store keeps the full
        // precision of the float.
        PlayerInfo::kilometers = 12.34f;
        PlayerInfo::stars = 99;
        PlayerInfo::unlockedVehicles = 5;
    }
};

TEST_F(PlayerInfoTest, FreshDeviceLoadsTheAbsentDefaultsAndStampsEveryMomentWithTheLoadTime) {
    setEveryPersistedField();  // so the load must overwrite each one
    PlayerInfo::Init();

    EXPECT_TRUE(PlayerInfo::soundOnn);
    EXPECT_EQ(PlayerInfo::showLikeWindowAgain, 1);
    EXPECT_EQ(PlayerInfo::gameOverCounter, 0);
    // An absent moment becomes the time of the load, not 0. The value 0 belongs to the state
    // before a first load, as the reset test below shows.
    EXPECT_EQ(PlayerInfo::lastChestOpened, kLoadMoment);
    EXPECT_EQ(PlayerInfo::isRewardAvailable, 0);
    EXPECT_EQ(PlayerInfo::rewardValue, 0);
    EXPECT_EQ(PlayerInfo::themesUnlocked, (std::array<int, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(PlayerInfo::themesLockTime, (std::array<std::uint64_t, 5>{kLoadMoment, kLoadMoment, kLoadMoment,
                                                                        kLoadMoment, kLoadMoment}));
    EXPECT_EQ(PlayerInfo::currentUnlockedLevel, 1);
    EXPECT_EQ(PlayerInfo::currentPlay, 0);
    EXPECT_FALSE(PlayerInfo::rateMeShown);
    EXPECT_EQ(PlayerInfo::currentVehicle, 0);
    EXPECT_EQ(PlayerInfo::kilometers, 0.0f);
    EXPECT_EQ(PlayerInfo::stars, 0);
    EXPECT_EQ(PlayerInfo::unlockedVehicles, 0);
}

// A stored flag is compared with 1, not tested for being nonzero: 2 and -1 both load as false. The
// keys also differ from the field names, SoundOn feeding soundOnn and RateMe feeding rateMeShown.
TEST_F(PlayerInfoTest, StoredFlagsLoadAsTrueOnlyForOne) {
    struct Case {
        int stored;
        bool loaded;
    };
    for (Case c : {Case{1, true}, {0, false}, {2, false}, {-1, false}}) {
        store().setInt("SoundOn", c.stored);
        store().setInt("RateMe", c.stored);
        PlayerInfo::GetSavedValued();
        EXPECT_EQ(PlayerInfo::soundOnn, c.loaded) << c.stored;
        EXPECT_EQ(PlayerInfo::rateMeShown, c.loaded) << c.stored;
    }
}

TEST_F(PlayerInfoTest, SaveThenLoadThroughTheFileRestoresEveryField) {
    testsupport::TempDir dir;
    engine::installPreferences(std::make_unique<engine::Preferences>(dir / "prefs.db"));
    setEveryPersistedField();
    PlayerInfo::SaveValues();
    // SaveValues fills the store and save() brings it to the file. The rest of the test means
    // nothing without that file, so a failure stops here.
    ASSERT_TRUE(store().save().ok());

    // A second store object on the same path has to read the file, so the values below cannot come
    // from the memory of the first.
    engine::installPreferences(std::make_unique<engine::Preferences>(dir / "prefs.db"));
    // Without the reset the fields would still hold the expected values, and a load that did
    // nothing would pass.
    PlayerInfo::resetToInitial();
    engine::wallClock().setFixed(1);  // any moment that fell back to "now" would show as 1
    PlayerInfo::GetSavedValued();

    EXPECT_FALSE(PlayerInfo::soundOnn);
    EXPECT_EQ(PlayerInfo::showLikeWindowAgain, 0);
    EXPECT_EQ(PlayerInfo::gameOverCounter, 7);
    EXPECT_EQ(PlayerInfo::lastChestOpened, kMax);
    EXPECT_EQ(PlayerInfo::isRewardAvailable, 1);
    EXPECT_EQ(PlayerInfo::rewardValue, 30);
    EXPECT_EQ(PlayerInfo::themesUnlocked, (std::array<int, 5>{0, 1, 1, 0, 1}));
    EXPECT_EQ(PlayerInfo::themesLockTime,
              (std::array<std::uint64_t, 5>{kMax - 1, 0, 1, 621355968000000000, kMax}));
    EXPECT_EQ(PlayerInfo::currentUnlockedLevel, 42);
    EXPECT_EQ(PlayerInfo::currentPlay, 41);
    EXPECT_TRUE(PlayerInfo::rateMeShown);
    EXPECT_EQ(PlayerInfo::currentVehicle, 3);
    EXPECT_EQ(PlayerInfo::kilometers, 12.34f);
    EXPECT_EQ(PlayerInfo::stars, 99);
    EXPECT_EQ(PlayerInfo::unlockedVehicles, 5);
    engine::installPreferences(nullptr);  // close the file before the folder goes
}

TEST_F(PlayerInfoTest, SaveWritesTheKeysInTheirFixedOrder) {
    auto recorder = std::make_unique<RecordingPreferences>();
    // The reference is taken before the move, because the store owns the recorder afterwards. It
    // stays usable until another store is installed.
    RecordingPreferences& recorded = *recorder;
    engine::installPreferences(std::move(recorder));

    PlayerInfo::SaveValues();

    // Thirteen single keys, then five unlock flags and five lock times, 23 writes in all.
    // Comparing whole lists also catches a key written twice or one too many.
    const std::vector<std::string> expected{
        "currentVehicle",  "kilometers",        "stars",           "unlockedVehicles", "CurrentUnlockedLevel",
        "CurrentPlay",     "SoundOn",           "RateMe",          "RATEAPP",          "GAMEOVER",
        "lastChestOpened", "isRewardAvailable", "rewardValue",     "themesUnlocked0",  "themesUnlocked1",
        "themesUnlocked2", "themesUnlocked3",   "themesUnlocked4", "themesLockTime0",  "themesLockTime1",
        "themesLockTime2", "themesLockTime3",   "themesLockTime4",
    };
    EXPECT_EQ(recorded.writtenKeys, expected);
}

TEST_F(PlayerInfoTest, SavedValuesHaveTheirStoredTypes) {
    PlayerInfo::soundOnn = false;
    PlayerInfo::rateMeShown = true;
    PlayerInfo::themesUnlocked[2] = 1;
    PlayerInfo::lastChestOpened = kMax;
    PlayerInfo::themesLockTime[4] = kMax - 1;
    PlayerInfo::kilometers = 2.5f;
    PlayerInfo::SaveValues();

    // The fallback of -1 tells a missing key, or one of another type, from a stored 0.
    EXPECT_EQ(store().getInt("SoundOn", -1), 0);
    EXPECT_EQ(store().getInt("RateMe", -1), 1);
    EXPECT_EQ(store().getInt("themesUnlocked2", -1), 1);
    EXPECT_EQ(store().getInt("themesUnlocked3", -1), 0);
    // Moments are kept as decimal text, since an int entry could not hold 20 digits.
    EXPECT_EQ(store().getString("lastChestOpened"), "18446744073709551615");
    EXPECT_EQ(store().getString("themesLockTime4"), "18446744073709551614");
    EXPECT_EQ(store().getFloat("kilometers", -1), 2.5f);
}

TEST_F(PlayerInfoTest, UnparsableStoredMomentLoadsAsTheCurrentTimeAndIsLogged) {
    for (const char* text : {"", "-1", "abc", "12ab", " 12", "12 ", "+12", "1e5", "18446744073709551616",
                             "99999999999999999999999"}) {
        store().setString("lastChestOpened", text);
        // A good moment beside the bad one: the unreadable text must spoil its own field and no
        // other.
        store().setString("themesLockTime3", "5");
        // Taken before the load, so that lines logged by earlier rounds of the loop are not
        // counted.
        std::uint64_t from = engine::logNextSequence();
        PlayerInfo::GetSavedValued();
        EXPECT_EQ(PlayerInfo::lastChestOpened, kLoadMoment) << '"' << text << '"';
        EXPECT_EQ(PlayerInfo::themesLockTime[3], 5u);
        const auto lines = engine::logLinesSince(from);
        // The other theme moments have no entry in this store, yet one line is expected. A missing
        // moment falls back silently, while an unreadable one is reported.
        ASSERT_EQ(lines.size(), 1u) << '"' << text << '"';
        EXPECT_NE(lines[0].find("lastChestOpened"), std::string::npos);
    }
}

// The integer 5 is not converted to a moment of 5 ticks. An entry of the wrong type is treated
// like one that cannot be read.
TEST_F(PlayerInfoTest, MomentStoredAsAnotherTypeLoadsAsTheCurrentTime) {
    store().setInt("themesLockTime1", 5);
    PlayerInfo::GetSavedValued();
    EXPECT_EQ(PlayerInfo::themesLockTime[1], kLoadMoment);
}

// The whole text must be digits: 0x10 is not cut short to 0, nor 1.5 to 1. Leading zeros are
// accepted and do not mean octal, so 007 is 7. One above the maximum yields no value instead of
// wrapping to 0.
TEST(ParseTicks, AcceptsOnlyUnsignedDecimalWithinRange) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> value;
    };
    for (Case c : {Case{"0", 0},
                   {"007", 7},
                   {"18446744073709551615", kMax},
                   {"18446744073709551616", std::nullopt},
                   {"", std::nullopt},
                   {"-0", std::nullopt},
                   {"0x10", std::nullopt},
                   {"1.5", std::nullopt}}) {
        EXPECT_EQ(glimmer::parseTicks(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(PlayerInfo, ResetToInitialRestoresTheValuesBeforeTheFirstLoad) {
    PlayerInfo::soundOnn = false;
    PlayerInfo::showLikeWindowAgain = 0;
    PlayerInfo::lastChestOpened = 5;
    PlayerInfo::themesUnlocked = {0, 1, 1, 1, 1};
    PlayerInfo::themesLockTime = {1, 2, 3, 4, 5};
    PlayerInfo::currentUnlockedLevel = 9;
    // This field and the five after it have no key among those SaveValues writes, so a load is no
    // way to restore them and the reset has to.
    PlayerInfo::themesUnlockDuration = {9, 9, 9, 9, 9};
    PlayerInfo::themeNotificationIncrementId = {0, 0, 0, 0, 0};
    PlayerInfo::currLoadedtheme = 3;
    PlayerInfo::verPowerup = true;
    PlayerInfo::totalLevels = 12;
    PlayerInfo::isGamesGuiActivated = true;

    PlayerInfo::resetToInitial();

    EXPECT_TRUE(PlayerInfo::soundOnn);
    EXPECT_EQ(PlayerInfo::showLikeWindowAgain, 1);
    EXPECT_EQ(PlayerInfo::lastChestOpened, 0u);
    EXPECT_EQ(PlayerInfo::themesUnlocked, (std::array<int, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(PlayerInfo::themesLockTime, (std::array<std::uint64_t, 5>{}));
    EXPECT_EQ(PlayerInfo::currentUnlockedLevel, 1);
    EXPECT_EQ(PlayerInfo::themesUnlockDuration, (std::array<float, 5>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PlayerInfo::themeNotificationIncrementId, (std::array<int, 5>{10, 20, 30, 40, 50}));
    EXPECT_EQ(PlayerInfo::currLoadedtheme, 0);
    EXPECT_FALSE(PlayerInfo::verPowerup);
    EXPECT_EQ(PlayerInfo::totalLevels, 300);
    EXPECT_FALSE(PlayerInfo::isGamesGuiActivated);
}

TEST(ProductInfo, StoreLinkCarriesTheBundleIdentifier) {
    EXPECT_NE(glimmer::ProductInfo::RateMeUrl.find(glimmer::ProductInfo::BundleIdentifier),
              std::string::npos);
    EXPECT_TRUE(glimmer::ProductInfo::rewardedVideoID.empty());
}

}  // namespace
