// The share sheet and address opener services of the desktop and of tests.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/services/Share.h"
#include "support/EngineFixture.h"

namespace {

// Removes whatever service a test installed and finds the toast among the objects of the
// persistent scene.
class ShareServiceTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // Done while the engine still exists, before the base class takes it down.
        engine::installShareService(nullptr);
        EngineTest::TearDown();
    }
    // Gives null when there is no toast; one already marked as destroyed does not count.
    engine::GameObject* toast() {
        for (const auto& object : eng().persistentScene().objects())
            if (object->name() == "ShareToast" && !object->destroyed()) return object.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(ShareServiceTest, TheDesktopPutsTheShareOnTheClipboardAndShowsAToastForTwoSeconds) {
    engine::installShareService(nullptr);
    auto* desktop = dynamic_cast<engine::DesktopShare*>(&engine::shareService());
    ASSERT_NE(desktop, nullptr);
    // The last text has a line break of its own, which must pass through unchanged between the
    // joined parts.
    desktop->share({"Glimmerdrop Game", "Get rid of anger & stress", "Play it!\n market://x"});
    EXPECT_EQ(desktop->clipboard(), "Glimmerdrop Game\nGet rid of anger & stress\nPlay it!\n market://x");
    ASSERT_NE(toast(), nullptr);
    EXPECT_TRUE(toast()->activeInHierarchy());
    frames(60);  // one second
    EXPECT_TRUE(toast()->activeInHierarchy());
    // 60 + 62 = 122 frames, two more than the 120 that make two seconds.
    frames(62);
    EXPECT_FALSE(toast()->activeInHierarchy());
    desktop->share({"a", "b", "c"});  // the same toast again, for another two seconds
    EXPECT_TRUE(toast()->activeInHierarchy());
    EXPECT_EQ(desktop->clipboard(), "a\nb\nc");
    // Counts destroyed objects too, so a second toast made in place of the first would show up
    // here.
    std::size_t toasts = 0;
    for (const auto& object : eng().persistentScene().objects()) toasts += object->name() == "ShareToast";
    EXPECT_EQ(toasts, 1u);
}

TEST_F(ShareServiceTest, TheToastSurvivesASceneLoad) {
    eng().registerScene("a", [](engine::Scene&) {});
    eng().registerScene("b", [](engine::Scene&) {});
    ASSERT_TRUE(eng().loadSceneNow("a"));
    engine::shareService().share({"t", "s", "x"});
    eng().loadScene("b");
    frames(2);
    // Two frames are far less than the toast's two seconds, so only the scene change could have
    // removed it.
    ASSERT_NE(toast(), nullptr);
    EXPECT_TRUE(toast()->activeInHierarchy());
}

TEST(ScriptedShare, RecordsEveryRequestAndShowsNothing) {
    auto scripted = std::make_unique<engine::ScriptedShare>();
    // The service takes ownership on install, so this plain pointer is valid only until another
    // service is installed at the end.
    engine::ScriptedShare* record = scripted.get();
    engine::installShareService(std::move(scripted));
    engine::shareService().share({"t", "s", "x"});
    engine::shareService().share({"t2", "s2", "x2"});
    ASSERT_EQ(record->requests.size(), 2u);
    EXPECT_EQ(record->requests[1], (engine::ShareRequest{"t2", "s2", "x2"}));
    engine::installShareService(nullptr);
}
