// How the window is named to the desktop: the identity's class unless the player chose their own, and an
// icon that cannot be read leaves the default one without stopping the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/AppIdentity.h"
#include "platform/core/Log.h"
#include "platform/render/WindowIdentity.h"
#include "support/TestIdentity.h"

namespace {

// Each test starts from a fixed class name and with both of SDL's class variables unset. The
// variables belong to the whole process, so a value left by the shell or by an earlier test would
// pass for a player's own choice.
class WindowIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AppIdentity identity = engine::appIdentity();
        identity.windowClass = "org.example.Puzzler";
        engine::setAppIdentity(identity);
        ::unsetenv("SDL_VIDEO_X11_WMCLASS");
        ::unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    }
    void TearDown() override {
        ::unsetenv("SDL_VIDEO_X11_WMCLASS");
        ::unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
        // The identity is shared by the whole process too, so the suite's own is put back for the
        // tests that follow.
        testsupport::useSuiteIdentity();
    }
};

// A variable that is not set comes back as "(unset)": a std::string must not be built from a null
// pointer, and the word shows up plainly in a failed comparison.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

}  // namespace

TEST_F(WindowIdentityTest, TheClassIsTheIdentitysForBothDrivers) {
    engine::nameWindowClass();
    EXPECT_EQ(env("SDL_VIDEO_X11_WMCLASS"), "org.example.Puzzler");
    EXPECT_EQ(env("SDL_VIDEO_WAYLAND_WMCLASS"), "org.example.Puzzler");
}

// The two variables are decided one by one: a value in the X11 one is kept, while the empty
// Wayland one is still filled from the identity.
TEST_F(WindowIdentityTest, APlayersOwnClassIsKept) {
    ::setenv("SDL_VIDEO_X11_WMCLASS", "mine", 1);
    engine::nameWindowClass();
    EXPECT_EQ(env("SDL_VIDEO_X11_WMCLASS"), "mine");
    EXPECT_EQ(env("SDL_VIDEO_WAYLAND_WMCLASS"), "org.example.Puzzler");
}

TEST_F(WindowIdentityTest, AnIconThatCannotBeReadIsLoggedByPathAndTheWindowGoesOn) {
    ASSERT_EQ(::setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    struct Case {
        const char* icon;
        bool logged;
    };
    // The readable icon must log nothing and the missing one exactly one line, so a warning on
    // every call would fail the first case.
    for (const Case& c : {Case{"square.svg", false}, {"no-such-icon.svg", true}}) {
        SCOPED_TRACE(c.icon);
        engine::AppIdentity identity = engine::appIdentity();
        identity.windowIcon = c.icon;
        engine::setAppIdentity(identity);
        // The position in the log is taken just before the icon is set, so lines logged earlier
        // are not counted.
        std::uint64_t from = engine::logNextSequence();
        engine::setWindowIcon(window);
        const std::vector<std::string> lines = engine::logLinesSince(from);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(lines[0].find(identity.assetFolder + "/" + c.icon), std::string::npos) << lines[0];
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::unsetenv("SDL_VIDEODRIVER");
}
