#include <gtest/gtest.h>

#include "platform/services/Application.h"
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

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

// A desktop without anything that takes store links: the player is told, and keeps the link.
TEST(Application, AStoreLinkWithNoHandlerIsCopiedAndAToastSaysSo) {
    Engine eng(testsupport::quietConfig());
    testsupport::TempDir empty;
    DesktopAddressOpener opener({empty.str()});
    EXPECT_FALSE(opener.hasSchemeHandler("market"));
    EXPECT_FALSE(opener.open("market://details?id=com.glimmerdrop.game"));
    EXPECT_EQ(opener.copied(), "market://details?id=com.glimmerdrop.game");
    bool toastShown = false;
    for (const auto& object : eng.persistentScene().objects())
        if (object->name() == "ShareToastText" && object->activeInHierarchy())
            if (const auto* text = object->get<Text>()) toastShown = text->text == "Couldn't open the store";
    EXPECT_TRUE(toastShown);
}

TEST(Application, AHandlerListedByTheDesktopCountsOnlyWhenItNamesOne) {
    struct Case {
        const char* line;
        bool handled;
    };
    for (Case c : {Case{"x-scheme-handler/market=store.desktop;", true}, {"x-scheme-handler/market=", false},
                   {"x-scheme-handler/marketplace=shop.desktop", false}, {"x-scheme-handler/https=web.desktop", false},
                   {"# x-scheme-handler/market=store.desktop", false}}) {
        SCOPED_TRACE(c.line);
        testsupport::TempDir folder;
        std::ofstream(folder / "mimeapps.list") << "[Default Applications]\n" << c.line << "\n";
        EXPECT_EQ(DesktopAddressOpener({folder.str()}).hasSchemeHandler("market"), c.handled);
    }
}
