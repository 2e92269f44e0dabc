// The spin wheel on its gift screen: readiness, the spin and where it lands, the countdown, the
// notification series, and what closing the screen or a broken clock or service does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "platform/services/WallClock.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "rewards/SpinWheel.h"
#include "rewards/SpinWheelRules.h"
#include "scenes/SceneKit.h"
#include "scenes/SpinWheelPrefab.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"

using namespace glimmer;

namespace {

constexpr std::uint64_t kSecond = engine::kTicksPerSecond;
// The fixed clock starts here, and since it stands still until a test advances it, stored spin
// moments can be compared with this value exactly.
const std::uint64_t kNoon = engine::localTicksFromUnix(1'780'315'200, 0);

// The scene builder is a plain function without access to the fixture, so it passes its objects to
// the tests through these function-local statics. Each load of the scene overwrites them.
engine::Ref<SpinWheel>& wheelRef() {
    static engine::Ref<SpinWheel> wheel;
    return wheel;
}
engine::Ref<engine::GameObject>& panelRef() {
    static engine::Ref<engine::GameObject> panel;
    return panel;
}
engine::Ref<engine::GameObject>& badgeRef() {
    static engine::Ref<engine::GameObject> badge;
    return badge;
}

void buildGiftScreen(engine::Scene& scene) {
    kit::camera(scene, engine::Color::black());
    engine::GameObject& canvas = kit::canvas(scene, "GiftCanvas").gameObject();
    engine::Image& badge =
        kit::image(canvas, "notifyImage", "ui/badge-dot.svg", {0, 1}, {100, -100}, {56, 56});
    // Starts hidden, so a test that finds the badge shown knows the wheel switched it on through
    // the hook.
    badge.gameObject().setActive(false);
    badgeRef() = badge.gameObject();
    // The wheel gets a panel of its own below the canvas, which lets a test close the wheel's
    // screen while the scene and the engine run on.
    engine::GameObject& panel = scene.create("spinWheelScreen", &canvas);
    panel.add<engine::UIRect>().stretch();
    panelRef() = panel;
    SpinWheelHooks hooks;
    hooks.notifyImage = &badge.gameObject();
    wheelRef() = buildSpinWheel(scene, panel, hooks);
}

class SpinWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetGameState(false);
        // The clock and the notification service have to be in place before a scene opens, because
        // the first opening already reads the time and schedules a series.
        engine::wallClock().setFixed(kNoon);
        auto service = std::make_unique<engine::RecordingNotifications>();
        // Ownership moves to the engine two lines down; `notes` only looks at the service and may
        // be used just as long as that one stays installed.
        notes = service.get();
        engine::installNotifications(std::move(service));
        logFrom = engine::logNextSequence();
        engine_ = engine::createEngine(testsupport::quietConfig());
        engine_->registerScene("gift", buildGiftScreen);
    }
    void TearDown() override {
        // The engine goes first, taking the scene and its wheel along, so nothing is left running
        // on the service and the clock that are exchanged next.
        engine_.reset();
        engine::installNotifications(nullptr);
        engine::installNotifications(std::make_unique<engine::RecordingNotifications>());
        engine::wallClock().useRealTime();
        testsupport::resetGameState();
    }
    void open() {
        ASSERT_TRUE(engine_->loadSceneNow("gift"));
        // One frame lets the wheel bring its texts and buttons up to date before a test reads
        // them.
        frames(1);
    }
    void frames(int n) {
        // Frames move the engine's time by 1/60 s but leave the wall clock alone. A spin therefore
        // costs nothing of the countdown, which moves only through wallClock().advance().
        for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    // Presses the spin control and runs frames until the wheel rests (at most a minute of play).
    void spinToRest() {
        ASSERT_TRUE(engine::UI::clickButton("dailyBonusCollectButton"));
        // spinning() is asked before the first frame, so this relies on the press starting the
        // spin at once; otherwise the loop would end without a frame. A fatal failure in this
        // helper leaves only the helper, not the calling test.
        for (int i = 0; i < 3600 && wheel().spinning(); ++i) frames(1);
        ASSERT_FALSE(wheel().spinning());
    }
    SpinWheel& wheel() { return *wheelRef(); }
    // An active object below a hidden parent counts as not shown, and so does an empty reference.
    static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // Counts the lines since SetUp that begin with `start`. rfind with position 0 matches at the
    // beginning only, and the copy of logFrom lets repeated calls count from the same place.
    int logged(const std::string& start) {
        std::uint64_t from = logFrom;
        int n = 0;
        for (const std::string& l : engine::logLinesSince(from)) n += l.rfind(start, 0) == 0;
        return n;
    }
    std::string resultText() { return wheel().winnerRewardPanel->getInChildren<engine::Text>(true)->text; }

    engine::RecordingNotifications* notes = nullptr;
    std::uint64_t logFrom = 0;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_F(SpinWheelTest, TheFirstOpeningEverIsReadyAndSchedulesTheFirstSeriesAtOnce) {
    open();
    EXPECT_EQ(wheel().statusText(), "Ready!");
    EXPECT_TRUE(shown(wheel().dailyBonusCollectButton));
    EXPECT_TRUE(shown(badgeRef()));
    EXPECT_FALSE(shown(wheel().winnerRewardPanel));
    EXPECT_EQ(engine::preferences().getInt("PushRewardNotify", 0), 1);
    const auto pending = notes->pending();
    ASSERT_EQ(pending.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pending[i].note.id, i + 1);
        EXPECT_DOUBLE_EQ(pending[i].secondsFromNow, 21600.0 * (i + 1));
        EXPECT_EQ(pending[i].note.title, "Glimmerdrop Game");
        EXPECT_EQ(pending[i].note.message, "Free Spin Is Ready, Collect Your Reward!");
    }
    // A later opening schedules no second first series.
    open();
    // `scheduled` is a running total over the test, unlike pending(), so a second series would
    // show up here as 16.
    EXPECT_EQ(notes->scheduled, 8);
}

TEST_F(SpinWheelTest, EverySpinLandsOnItsDrawnSliceWithThePointerOverThatSlicesIcon) {
    open();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        spinToRest();
        const int k = wheel().target;
        EXPECT_EQ(sliceUnderPointer(wheel().wheelAngle()), k);
        // The resting angle is kept within one turn: slice 3 stops at -1800 + 135 = -1665, which
        // reads as 135.
        EXPECT_FLOAT_EQ(wheel().wheelAngle(), normalizedAngle(spinTargetAngle(k)));
        // On screen: the drawn slice's icon stands straight under the pointer, above the hub.
        const engine::Rect icon =
            wheel().wheel->findChild("Icon" + std::to_string(k))->get<engine::UIRect>()->screenRect();
        const engine::Rect pointer = wheel().cursor->gameObject().get<engine::UIRect>()->screenRect();
        const engine::Rect face = wheel().wheel->get<engine::UIRect>()->screenRect();
        EXPECT_NEAR(icon.x + icon.w / 2, pointer.x + pointer.w / 2, 1.0);
        EXPECT_LT(icon.y + icon.h / 2, face.y + face.h / 2);  // screen y grows downwards
        EXPECT_NEAR(wheel().cursor->clipTime(), 1.0f, 1e-4);  // at rest on a slice: the pointer upright
        const int seconds = wheel().spinWheelRewards[k].seconds();
        EXPECT_EQ(PlayerInfo::rewardValue, seconds);
        EXPECT_EQ(PlayerInfo::isRewardAvailable, 1);
        // The bonus has to be in the store as well as in PlayerInfo.
        EXPECT_EQ(engine::preferences().getInt("rewardValue", -1), seconds);
        EXPECT_EQ(resultText(), spinResultText(seconds));
        EXPECT_TRUE(shown(wheel().winnerRewardPanel));
        EXPECT_TRUE(shown(wheel().closeScreenButton));
        EXPECT_FALSE(shown(wheel().dailyBonusCollectButton));
        // One second beyond the six hours, as a rest of exactly 0 still counts as waiting. The
        // frame after it brings the button back, without which the next round's press would fail.
        engine::wallClock().advance(6 * 3600 + 1);  // the next spin is free
        frames(1);
    }
}

TEST_F(SpinWheelTest, TheCountdownReadsOneHourExactlyAnHourBeforeReadyAndASpinReplacesTheSeries) {
    open();
    spinToRest();
    // The spin withdraws the 8 notes of the first opening and schedules 8 new ones, which makes 16
    // scheduled in total.
    EXPECT_EQ(notes->cancelled, 8);
    EXPECT_EQ(notes->scheduled, 16);
    engine::wallClock().advance(5 * 3600);
    frames(1);
    EXPECT_EQ(wheel().statusText(), "Next Spin Available In\n1h 0m 00s");
    EXPECT_FALSE(shown(badgeRef()));
    const auto pending = notes->pending();
    ASSERT_EQ(pending.size(), 8u);
    // The spin happened at kNoon on a standing clock, so five hours later its first note, due
    // after 21600 s, is 3600 s away.
    EXPECT_DOUBLE_EQ(pending[0].secondsFromNow, 3600);  // counted from the spin, not from the first opening
    EXPECT_EQ(pending[7].note.id, 8);
    EXPECT_TRUE(engine::UI::clickButton("dailyBonusCollectButton") == false);  // hidden while waiting
    // The hidden button guards only the press; Spin() has to check the wait itself.
    wheel().Spin();                                                            // and refused if called anyway
    EXPECT_FALSE(wheel().spinning());
    // At exactly six hours the wheel would still be waiting; the extra millisecond makes the rest
    // negative.
    engine::wallClock().advance(3600 + 0.001);
    frames(1);
    EXPECT_EQ(wheel().statusText(), "Ready!");
    EXPECT_TRUE(shown(badgeRef()));
    EXPECT_TRUE(shown(wheel().dailyBonusCollectButton));
    EXPECT_FALSE(shown(wheel().winnerRewardPanel));
}

TEST_F(SpinWheelTest, ASpinWhileABonusWaitsReplacesItsSeconds) {
    // Written before open(), since the opening loads these values into PlayerInfo, as the ASSERT
    // below confirms. The test needs 99 to differ from the seconds of each slice, or its last
    // check could fail on a proper replacement.
    engine::preferences().setInt("isRewardAvailable", 1);
    engine::preferences().setInt("rewardValue", 99);
    open();
    ASSERT_EQ(PlayerInfo::rewardValue, 99);
    spinToRest();
    EXPECT_EQ(PlayerInfo::rewardValue, wheel().spinWheelRewards[wheel().target].seconds());
    EXPECT_NE(PlayerInfo::rewardValue, 99);
}

TEST_F(SpinWheelTest, AClockSetBackBeforeTheLastSpinMakesTheSpinReadyAtOnce) {
    // Keys have to match the stored spelling letter by letter, odd as it is; a corrected one would
    // name a different entry.
    engine::preferences().setInt("ReawrdedFirstTime", 1);
    // The last spin lies an hour ahead of the clock. Tick counts are far beyond a 32-bit int, so
    // they are stored as decimal text.
    engine::preferences().setString("lastChestOpened", std::to_string(kNoon + 3600 * kSecond));
    open();
    EXPECT_EQ(wheel().statusText(), "Ready!");
    EXPECT_TRUE(shown(wheel().dailyBonusCollectButton));
}

TEST_F(SpinWheelTest, ClosingTheScreenMidSpinStopsItWithoutNewSeconds) {
    engine::preferences().setInt("rewardValue", 7);
    open();
    ASSERT_TRUE(engine::UI::clickButton("dailyBonusCollectButton"));
    // A second and a half of play, by which time the wheel is still turning.
    frames(90);
    ASSERT_TRUE(wheel().spinning());
    EXPECT_FALSE(shown(wheel().closeScreenButton));  // hidden for the whole spin
    panelRef()->setActive(false);
    frames(600);
    panelRef()->setActive(true);
    frames(2);
    EXPECT_FALSE(wheel().spinning());
    EXPECT_EQ(PlayerInfo::rewardValue, 7);
    EXPECT_EQ(PlayerInfo::isRewardAvailable, 1);
    // The broken-off spin is used up: its moment is recorded and the full six-hour wait runs,
    // while the bonus keeps the 7 seconds it had.
    EXPECT_EQ(PlayerInfo::lastChestOpened, kNoon);
    EXPECT_FALSE(shown(wheel().winnerRewardPanel));
    EXPECT_TRUE(shown(wheel().closeScreenButton));
    EXPECT_EQ(wheel().statusText(), "Next Spin Available In\n6h 0m 00s");
    // Only a multiple of 45 passes: even an angle slightly below one would leave a remainder close
    // to 45, not close to 0.
    EXPECT_FLOAT_EQ(std::fmod(wheel().wheelAngle(), 45.0f), 0.0f);  // back at rest on a slice
}

TEST_F(SpinWheelTest, WheelsWithoutAPositiveWeightStillSpinAndSayWhy) {
    open();
    // Changed after open() because the wheel, slices included, is made by the scene builder.
    // Negative weights count as 0, so the draw falls back to equal chances.
    for (SpinWheelReward& slice : wheel().spinWheelRewards) slice.probability = -1;
    spinToRest();
    EXPECT_EQ(sliceUnderPointer(wheel().wheelAngle()), wheel().target);
    EXPECT_EQ(logged("SpinWheel: no slice has a positive weight"), 1);
}

TEST_F(SpinWheelTest, ABrokenNotificationServiceIsLoggedAndTheSpinGoesOn) {
    // Set before open(), as the first opening is what schedules the first series.
    notes->failWith = "the service is down";
    open();
    // Counted before the spin, which schedules a series of its own.
    EXPECT_EQ(logged("SpinWheel: 8 free-spin notifications not scheduled: the service is down"), 1);
    spinToRest();
    EXPECT_GT(PlayerInfo::rewardValue, 0);
    EXPECT_EQ(logged("SpinWheel: free-spin notifications not cancelled"), 1);
    // From here on `notes` no longer points at the installed service, so the rest of the test
    // reads only the log.
    engine::installNotifications(std::make_unique<engine::UnavailableNotifications>());  // no service at all
    engine::wallClock().advance(6 * 3600 + 1);
    frames(1);
    spinToRest();
    EXPECT_EQ(logged("SpinWheel: 8 free-spin notifications not scheduled: no notification service"), 1);
}
