#include <gtest/gtest.h>

#include "platform/services/Application.h"
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

TEST(Application, OnlyWebAndStoreLinksAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://example.org/privacy", true}, {"http://example.org", true},
                   {"market://details?id=com.glimmerdrop.game", true}, {"file:///etc/passwd", false},
                   {"javascript:alert(1)", false}, {"https://", false}, {"https://a b", false},
                   {"https://a\nb", false}, {"--help", false}, {"", false}, {"HTTPS://upper.case", true}}) {
        EXPECT_EQ(isOpenableAddress(c.url), c.ok) << c.url;
    }
}

TEST(Application, OpenURLHandsCheckedAddressesToTheOpenerAndQuitAsksTheEngine) {
    Engine eng(testsupport::quietConfig());
    auto scripted = std::make_unique<ScriptedAddressOpener>();
    ScriptedAddressOpener* opener = scripted.get();
    Application::installOpener(std::move(scripted));
    Application::OpenURL("market://details?id=com.glimmerdrop.game");
    Application::OpenURL("file:///etc/passwd");
    EXPECT_EQ(opener->opened, std::vector<std::string>{"market://details?id=com.glimmerdrop.game"});
    Application::Quit();
    EXPECT_TRUE(eng.quitRequested());
    Application::installOpener(nullptr);
}
