/*
 * Checks which links may leave the game and what happens to them on the desktop. An address passes
 * isOpenableAddress before Application hands it to the installed opener, which a scripted one
 * replaces here to record what arrives. The desktop opener is then tested directly: it looks for a
 * handler of store links in the folders it is given, copies the link when there is none, and
 * otherwise starts xdg-open. The opener, the environment and the descriptors are shared by the
 * process, so tests that change them put them back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

TEST(Application, OnlyWebAndStoreLinksAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is matched without regard to case and something must follow it; spaces and line
    // breaks are refused, while a letter such as é is allowed. The bytes ff and c0 af are refused
    // because they are not valid UTF-8. Some literals are split before "b" because b is a
    // hexadecimal digit and would be read as part of the escape.
    for (Case c : {Case{"https://example.org/privacy", true},
                   {"http://example.org", true},
                   {"market://details?id=com.glimmerdrop.game", true},
                   {"file:///etc/passwd", false},
                   {"javascript:alert(1)", false},
                   {"https://", false},
                   {"https://a b", false},
                   {"https://a\nb", false},
                   {"--help", false},
                   {"", false},
                   {"HTTPS://upper.case", true},
                   // Controls and the characters that make a link read as another: C1, DEL, bidi, separators.
                   {"https://a\x7f", false},
                   {"https://a\xc2\x85"
                    "b",
                    false},
                   {"https://evil\xe2\x80\xaegro.com", false},
                   {"https://a\xe2\x81\xa6"
                    "b",
                    false},
                   {"https://a\xe2\x80\x8f"
                    "b",
                    false},
                   {"https://a\xd8\x9c"
                    "b",
                    false},
                   {"https://a\xe2\x80\xa8"
                    "b",
                    false},
                   {"https://a\xff"
                    "b",
                    false},
                   {"https://a\xc0\xaf"
                    "b",
                    false},
                   {"https://caf\xc3\xa9.example", true}}) {
        EXPECT_EQ(isOpenableAddress(c.url), c.ok) << c.url;
    }
}

TEST(Application, OpenURLHandsCheckedAddressesToTheOpenerAndQuitAsksTheEngine) {
    Engine eng(testsupport::quietConfig());
    auto scripted = std::make_unique<ScriptedAddressOpener>();
    // Kept because ownership moves to Application on the next line; it may be read only while that
    // opener is installed.
    ScriptedAddressOpener* opener = scripted.get();
    Application::installOpener(std::move(scripted));
    Application::OpenURL("market://details?id=com.glimmerdrop.game");
    Application::OpenURL("file:///etc/passwd");
    // Exactly one entry: the file address was turned away before it reached the opener.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"market://details?id=com.glimmerdrop.game"});
    Application::Quit();
    EXPECT_TRUE(eng.quitRequested());
    // Takes the scripted opener out again for later tests; the bare pointer must not be used after
    // this.
    Application::installOpener(nullptr);
}

// A desktop without anything that takes store links: the player is told, and keeps the link.
TEST(Application, AStoreLinkWithNoHandlerIsCopiedAndAToastSaysSo) {
    Engine eng(testsupport::quietConfig());
    testsupport::TempDir empty;
    // The empty folder is the one place given to look in, so the result does not depend on what
    // the machine has installed.
    DesktopAddressOpener opener({empty.str()});
    EXPECT_FALSE(opener.hasSchemeHandler("market"));
    // Opening reports failure even though the link was copied, so a caller can tell the store did
    // not open.
    EXPECT_FALSE(opener.open("market://details?id=com.glimmerdrop.game").ok());
    EXPECT_EQ(opener.copied(), "market://details?id=com.glimmerdrop.game");
    bool toastShown = false;
    // The toast lives in the persistent scene and is found by its object's name. It must be active
    // along with its parents, as a hidden one would tell the player nothing.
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
    // A handler needs a name after the equals sign. "marketplace" shows that the scheme is matched
    // in full and not by its beginning, and the line behind "#" is a comment.
    for (Case c : {Case{"x-scheme-handler/market=store.desktop;", true},
                   {"x-scheme-handler/market=", false},
                   {"x-scheme-handler/marketplace=shop.desktop", false},
                   {"x-scheme-handler/https=web.desktop", false},
                   {"# x-scheme-handler/market=store.desktop", false}}) {
        SCOPED_TRACE(c.line);
        testsupport::TempDir folder;
        // The unnamed stream closes at the end of this statement, so the list is on disk before
        // the opener reads it.
        std::ofstream(folder / "mimeapps.list") << "[Default Applications]\n" << c.line << "\n";
        EXPECT_EQ(DesktopAddressOpener({folder.str()}).hasSchemeHandler("market"), c.handled);
    }
}

// The opened program gets none of our descriptors: a stand-in xdg-open lists the ones it inherited.
TEST(Application, TheOpenedProgramInheritsNoDescriptorOfOurs) {
    testsupport::TempDir dir;
    const std::string listing = dir.str() + "/fds.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // The shell lists its own descriptors through $$, its process number. The listing is
        // written under another name and then moved, so once fds.txt exists it is complete.
        script << "#!/bin/sh\nls /proc/$$/fd > " << listing << ".part\nmv " << listing << ".part " << listing
               << "\n";
    }
    // Without the execute permission the search along PATH would pass the script over.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms(0755));
    // The script's folder goes in front of the old PATH and does not replace it, because the
    // script itself needs ls and mv.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.str() + ":" + oldPath).c_str(), 1);
    // dup2 leaves close-on-exec off on the copy whatever the original had. The fixed number 77
    // makes the descriptor easy to recognise in the listing.
    const int leaked = ::dup2(::open("/dev/null", O_RDONLY), 77);  // no close-on-exec: it would be inherited
    ASSERT_EQ(leaked, 77);

    DesktopAddressOpener opener;
    EXPECT_TRUE(opener.open("https://example.org").ok());
    ::setenv("PATH", oldPath.c_str(), 1);
    // The program runs on its own after open() returns, so its listing is waited for: at most 200
    // waits of 10 ms, about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(listing); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(leaked);
    std::vector<std::string> fds;
    {
        std::ifstream in(listing);
        for (std::string line; std::getline(in, line);) fds.push_back(line);
    }
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(fds.empty()) << "the stand-in did not run";
    for (const std::string& fd : fds) {
        // Tested apart from the range below, which accepts 10 and above and so would let 77
        // through.
        EXPECT_NE(fd, "77") << "an inherited descriptor reached the child";
        // Descriptors 3 to 9 fail here, so one of ours leaking under a low number is caught too.
        EXPECT_TRUE(fd == "0" || fd == "1" || fd == "2" || std::atoi(fd.c_str()) >= 10)
            << fd;  // the shell's own
    }
}
