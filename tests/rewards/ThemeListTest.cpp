// The theme list in the real "welcome" scene: the waits start at the first listing and survive
// reopening, locked themes ignore presses, the unlock asks for a rating first and a share after, and
// stored lock times from the future or unreadable ones never break it.
#include <gtest/gtest.h>

#include <string>

#include "rewards/ThemeSelectionButton.h"
#include "support/menus/MenuSceneFixture.h"

using namespace glimmer;
using menutest::MenuSceneTest;

namespace {

const std::string kHeading = "Theme Will Be Available In:\n";

class ThemeListTest : public MenuSceneTest {
protected:
    void openThemes() {
        openMenu();
        click("playGameButton");
        // The list is not up right after the press; these frames give the menu time to change
        // screens before the check.
        frames(125);
        ASSERT_TRUE(shown(menu().themeSelectionScreen));
    }
    // Looks the button up by name on each call, since a new engine builds new objects. The
    // exception makes a missing button fail the test with a message instead of dereferencing null.
    ThemeSelectionButton& theme(int i) {
        engine::GameObject* object = eng().find("Theme" + std::to_string(i));
        if (!object) throw std::runtime_error("no theme button");
        return *object->get<ThemeSelectionButton>();
    }
    std::string timer(int i) { return theme(i).themeUnlockTimerText->text; }
    // Labels are refreshed by a frame, not by the clock, so each advance is followed by one.
    void later(double seconds) {
        engine::wallClock().advance(seconds);
        frames(1);
    }
};

}  // namespace

TEST_F(ThemeListTest, TheFirstListingStartsTheWaitsAndASecondLaterTheyReadAsTheDaysRunDown) {
    openThemes();
    EXPECT_TRUE(theme(0).isThemeUnlocked);
    EXPECT_FALSE(shown(theme(0).themeLockedPanel));
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(theme(i).isThemeUnlocked);
        EXPECT_EQ(engine::preferences().getInt("ThemeNotification_" + std::to_string(i), 0), 1);
        // Exact equality holds only while the wall clock stands still between the listing and this
        // line.
        EXPECT_EQ(PlayerInfo::themesLockTime[static_cast<std::size_t>(i)],
                  engine::wallClock().localTicksNow());
    }
    // Theme 0 is open from the start, so no wait is begun for it.
    EXPECT_EQ(engine::preferences().getInt("ThemeNotification_0", 0), 0);
    later(1);
    EXPECT_EQ(timer(1), kHeading + "23h 59m 59s");
    // Theme 2 has 172 800 - 1 = 172 799 s left: one day and 86 399 s, which is 23 whole hours. The
    // space at the end belongs to the day format.
    EXPECT_EQ(timer(2), kHeading + "1d 23h ");
    EXPECT_EQ(timer(3), kHeading + "2d 23h ");
    EXPECT_EQ(timer(4), kHeading + "3d 23h ");
}

TEST_F(ThemeListTest, ReopeningTheListInANewMenuDoesNotRestartTheWaits) {
    openThemes();
    engine_.reset();  // the program ends; the store keeps what was saved
    // Clears what is held in memory, so the lock times seen by the second menu can only come from
    // the store.
    PlayerInfo::resetToInitial();
    engine::wallClock().advance(3600);
    engine_ = engine::createEngine(testsupport::quietConfig());
    registerScenes(*engine_);
    openThemes();
    later(1);
    // 3 601 s have gone: 86 400 - 3 601 = 82 799 s, or 22h 59m 59s. Had the wait begun again, this
    // would read 23h 59m 59s.
    EXPECT_EQ(timer(1), kHeading + "22h 59m 59s");
    EXPECT_EQ(timer(4), kHeading + "3d 22h ");
}

TEST_F(ThemeListTest, ALockedOrReadyThemeIgnoresPressesOnItsButton) {
    openThemes();
    // Set to a known value so that a press wrongly choosing theme 1 would show below.
    PlayerInfo::currLoadedtheme = 0;
    click("Theme1");
    EXPECT_TRUE(shown(menu().themeSelectionScreen));
    EXPECT_FALSE(shown(menu().levelSelectionScreen));
    later(86'400 + 5);
    ASSERT_TRUE(shown(theme(1).themeUnlockedRatePanel));
    // The wait is over, but the theme counts as unlocked only after its unlock button, so the
    // press still does nothing.
    click("Theme1");
    EXPECT_EQ(PlayerInfo::currLoadedtheme, 0);
    EXPECT_FALSE(shown(menu().levelSelectionScreen));
}

TEST_F(ThemeListTest, TheFirstUnlockAsksForARatingAndTheNextForAShareAndTheChosenThemeDressesTheBoard) {
    openThemes();
    later(86'400 + 5);
    EXPECT_EQ(timer(1), "Theme Is Available!");
    EXPECT_FALSE(shown(theme(1).themeLockedPanel));
    ASSERT_TRUE(shown(theme(1).themeUnlockedRatePanel));
    EXPECT_FALSE(shown(theme(1).themeUnlockedSharePanel));
    theme(1).unlockThemeButton();
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(opened_->opened.size(), 1u);
    EXPECT_EQ(opened_->opened[0], ProductInfo::RateMeUrl);
    // This flag at 0 goes with the change of request: the next unlock shares instead of asking for
    // a rating.
    EXPECT_EQ(PlayerInfo::showLikeWindowAgain, 0);
    EXPECT_EQ(engine::preferences().getInt("themesUnlocked1", 0), 1);
    EXPECT_TRUE(theme(1).isThemeUnlocked);

    // Together 172 805 s since the listing, five past theme 2's two days.
    later(86'400);
    ASSERT_TRUE(shown(theme(2).themeUnlockedSharePanel));
    EXPECT_FALSE(shown(theme(2).themeUnlockedRatePanel));
    theme(2).unlockThemeButton();
    // Still the one page from theme 1: sharing opens no second one.
    EXPECT_EQ(opened_->opened.size(), 1u);
    ASSERT_EQ(share_->requests.size(), 1u);
    EXPECT_EQ(share_->requests[0].text, ProductInfo::shareGameText + ProductInfo::RateMeUrl);
    EXPECT_EQ(engine::preferences().getInt("themesUnlocked2", 0), 1);

    click("Theme2");
    EXPECT_EQ(PlayerInfo::currLoadedtheme, 2);
    EXPECT_TRUE(shown(menu().levelSelectionScreen));
}

TEST_F(ThemeListTest, AStoredLockTimeInTheFutureIsReadyAtOnceAndAnUnreadableOneStartsAgain) {
    const std::uint64_t now = engine::wallClock().localTicksNow();
    // Stored before the list opens, because lock times are read when it loads. The flag marks each
    // wait as already begun.
    engine::preferences().setInt("ThemeNotification_1", 1);
    // An hour in ticks is 36 000 000 000, too large for a 32-bit int, so the product needs the ULL
    // suffixes.
    engine::preferences().setString("themesLockTime1", std::to_string(now + 3600ULL * 10'000'000ULL));
    engine::preferences().setInt("ThemeNotification_2", 1);
    engine::preferences().setString("themesLockTime2", "soon-ish");
    openThemes();
    later(1);
    EXPECT_EQ(timer(1), "Theme Is Available!");
    EXPECT_TRUE(shown(theme(1).themeUnlockedRatePanel));
    EXPECT_EQ(timer(2), kHeading + "1d 23h ");  // read as the moment of loading
}
