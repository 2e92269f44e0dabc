// What a player sees of consent and house ads, drawn head-less against local servers: the consent
// question, the banner, an interstitial and a rewarded video with its countdown. The pictures go to the
// test output folder and must not be blank.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ads/GDPR_Implementation.h"
#include "ads/GameManager.h"
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "board/GlobalValues.h"
#include "levels/map/DataLoader.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/Sprite.h"
#include "platform/services/Application.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Http.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UI.h"
#include "scenes/SceneList.h"
#include "support/LocalServer.h"
#include "support/PictureCheck.h"
#include "support/RenderSupport.h"
#include "support/TempDir.h"

namespace {

using testsupport::LocalServer;

// The creatives' words, drawn with the game's font (the SVG rasteriser draws no text).
struct Words {
    const char* text;
    int size;
    int y;  // centre line, pixels from the top
    SDL_Color colour;
    // The last two fields have defaults, so {"Tile Orchard", 54, 150, gold} is bold and centred.
    bool bold = true;
    int x = -1;  // centre, pixels from the left; -1: the middle
};

// Draws a background at the given width, puts the words on it and returns the result as PNG bytes.
// Word positions are pixels of the drawn picture, so they go with the width passed in and must be
// changed along with it. A background that cannot be drawn gives an empty string, which the size
// check in SetUp turns into a failure.
std::string pngOfSvg(const std::string& file, int width, std::vector<Words> words) {
    engine::Sprite svg = engine::Sprite::loadFile(testsupport::fixture(("ads/" + file).c_str()));
    SDL_Surface* s = svg.rasterise(width);
    if (!s) return {};
    // The font library is started only if nothing else has done so, and is left running for other
    // users.
    if (TTF_WasInit() == 0) TTF_Init();
    for (const Words& w : words) {
        TTF_Font* font = TTF_OpenFont(w.bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      w.size);
        // Without the font a word is left out and the rest of the picture is still made.
        if (!font) continue;
        SDL_Surface* t = TTF_RenderUTF8_Blended(font, w.text, w.colour);
        if (t) {
            // Turns the centre into a left edge. On a 960 pixel picture with x at -1 the centre is
            // 480, so a text 200 pixels wide starts at 380.
            const int cx = w.x < 0 ? s->w / 2 : w.x;
            SDL_Rect at{cx - t->w / 2, w.y - t->h / 2, t->w, t->h};
            SDL_BlitSurface(t, nullptr, s, &at);
            SDL_FreeSurface(t);
        }
        TTF_CloseFont(font);
    }
    // A memory stream cannot grow, so the buffer is made large enough beforehand: four bytes per
    // pixel for the raw picture plus 64 KiB for the PNG's own overhead.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(s->w) * s->h * 4 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The last argument 0 keeps the stream open after saving, because its position is read next.
    // That position is the number of bytes written, and the buffer is cut to it.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(out.begin(), out.end());
}

// Runs the engine inside the test process with the house ad networks, and lets the local server
// play every outside service: geolocation, ad server, promotion feeds and pictures.
class AdsScreenshots : public ::testing::Test {
protected:
    // The order matters. Pictures are made before the server that hands them out starts;
    // addresses, networks and the opener are in place before the engine is created and a scene can
    // ask for them.
    void SetUp() override {
        glimmer::PlayerInfo::resetToInitial();
        engine::installPreferences(nullptr);
        server.text("/geo", R"({"status":"success","country":"Germany","countryCode":"DE","zip":"10115"})");
        const SDL_Color white{255, 255, 255, 255}, cream{255, 240, 224, 255}, gold{255, 226, 122, 255},
            lilac{232, 221, 255, 255}, brown{107, 59, 0, 255}, plum{106, 48, 147, 255};
        // Each set of words is laid out for its picture width. PLAY, for instance, is centred at
        // 843 of 960, near the right edge.
        pictures["/banner.png"] = pngOfSvg("banner.svg", 960,
                                           {{"Bubble Harbor", 42, 58, white, true, 480},
                                            {"Pop your way across 500 islands", 26, 108, cream, false, 480},
                                            {"PLAY", 32, 75, brown, true, 843}});
        pictures["/interstitial.png"] = pngOfSvg("interstitial.svg", 540,
                                                 {{"Tile Orchard", 54, 150, gold},
                                                  {"Match the fruit. Grow the grove.", 24, 212, lilac, false},
                                                  {"Play Free", 32, 850, brown}});
        pictures["/promo0.png"] = pngOfSvg("banner.svg", 800,
                                           {{"Tile Orchard", 36, 48, gold, true, 400},
                                            {"Another game by our studio", 20, 88, cream, false, 400},
                                            {"GET", 26, 62, brown, true, 703}});
        pictures["/video.png"] = pngOfSvg("video.svg", 540,
                                          {{"Sky Kites", 56, 145, white},
                                           {"Ride the wind, collect the stars", 24, 205, cream, false},
                                           {"Install", 32, 860, plum}});
        pictures["/card0.png"] = pngOfSvg("card.svg", 800,
                                          {{"Fruit Grove", 64, 90, white, true, 250},
                                           {"Match. Grow. Harvest.", 30, 160, cream, false, 250},
                                           {"PLAY FREE", 30, 320, brown, true, 180}});
        pictures["/card1.png"] = pngOfSvg("card.svg", 800,
                                          {{"Orchard Rush", 60, 90, gold, true, 250},
                                           {"A new puzzle every day", 30, 160, white, false, 250},
                                           {"GET IT", 30, 320, brown, true, 180}});
        // Stops here if a picture could not be made, rather than later with an ad that does not
        // appear.
        for (const auto& [path, bytes] : pictures) ASSERT_GT(bytes.size(), 1000u) << path;
        server.server.Get(R"(/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(pictures[req.path], "image/png");
        });
        // One answer serves all three formats; only the picture differs, and any format other than
        // banner or interstitial gets the video picture. The picture address is built per request,
        // when the server's own address is known.
        server.server.Get("/ad", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string f = req.get_param_value("format");
            const std::string picture = f == "banner"         ? "/banner.png"
                                        : f == "interstitial" ? "/interstitial.png"
                                                              : "/video.png";
            res.set_content(R"({"image":")" + server.url(picture) +
                                R"(","link":"https://example.org/game","seconds":15,)"
                                R"("reward":{"amount":20,"type":"seconds"}})",
                            "application/json");
        });
        // Holds a single record, so the IAS banner shows this game however often it rotates, and a
        // test can name the exact link a press must open.
        server.server.Get("/ias", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("ID:1|IMAGE_ID:11|LINK:" + server.url("/promo0.png") +
                                "|URL:market://details?id=com.example.tileorchard;",
                            "text/plain");
        });
        server.server.Get("/quit", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("ID:2|IMAGE_ID:21|LINK:" + server.url("/card0.png") +
                                "|URL:market://details?id=com.example.fruitgrove;",
                            "text/plain");
        });
        // Two records are needed here, since the menu test looks for the tile ThemePromo1, and
        // tile indices start at 0.
        server.server.Get("/themes", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("ID:3|IMAGE_ID:31|LINK:" + server.url("/card0.png") +
                                "|URL:market://details?id=com.example.fruitgrove;"
                                "ID:4|IMAGE_ID:41|LINK:" +
                                server.url("/card1.png") + "|URL:https://example.org/orchard-rush;",
                            "text/plain");
        });
        server.start();
        // These variables replace the built-in addresses and must be set before the first scene
        // loads, when the plugins start their downloads.
        setenv("GLIMMERDROP_FEED_IAS_URL", server.url("/ias").c_str(), 1);
        setenv("GLIMMERDROP_FEED_QUIT_URL", server.url("/quit").c_str(), 1);
        setenv("GLIMMERDROP_FEED_THEME_URL", server.url("/themes").c_str(), 1);
        setenv("GLIMMERDROP_GEOLOCATION_URL", server.url("/geo").c_str(), 1);
        engine::installAdNetwork(std::make_unique<engine::HouseAdNetwork>(server.url("/")));
        engine::installVideoAdNetwork(std::make_unique<engine::HouseVideoAdNetwork>(server.url("/")));
        engine::Application::installOpener(std::make_unique<engine::ScriptedAddressOpener>());
        engine::EngineConfig config;
        config.backend = engine::Backend::Headless;
        // With a set seed the random choices repeat, so the pictures can be compared between runs.
        config.seeded = true;
        config.seed = 7;
        eng = engine::createEngine(config);
        glimmer::registerScenes(*eng);
        dir = std::filesystem::path(GLIMMER_TEST_OUTPUT_DIR);
        std::filesystem::create_directories(dir);
    }
    // The engine goes first, as its scenes may still use the ad networks and the opener. The
    // process-wide settings are then put back, including the data folder that one test changes.
    void TearDown() override {
        eng.reset();
        engine::installAdNetwork(nullptr);
        engine::installVideoAdNetwork(nullptr);
        engine::Application::installOpener(nullptr);
        unsetenv("GLIMMERDROP_GEOLOCATION_URL");
        unsetenv("GLIMMERDROP_FEED_IAS_URL");
        unsetenv("GLIMMERDROP_FEED_QUIT_URL");
        unsetenv("GLIMMERDROP_FEED_THEME_URL");
        engine::setDataFolder("");
    }
    // Polls real downloads: up to 1500 turns of one frame and a 2 ms pause, so at least 3 seconds,
    // with a last look at the end. It returns false on running out, and the caller has to assert
    // it.
    template <class F>
    bool runUntil(F done) {
        for (int i = 0; i < 1500; ++i) {
            if (done()) return true;
            eng->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    // Saves the current picture and rejects it when it has 40 distinct colours or fewer, as a
    // blank or nearly plain screen would. A failed ASSERT in here leaves only this helper: the
    // test is marked failed but goes on with its next step.
    void shot(const std::string& name) {
        const std::string path = (dir / ("ads-" + name + ".png")).string();
        if (const char* copy = std::getenv("GLIMMERDROP_SHOT_DIR")) {  // a folder to collect them for a note
            ASSERT_TRUE(engine::Display::of(*eng)
                            ->saveScreenshot((std::filesystem::path(copy) / (name + ".png")).string())
                            .ok());
        }
        ASSERT_TRUE(engine::Display::of(*eng)->saveScreenshot(path).ok());
        EXPECT_GT(testsupport::distinctColours(path), 40u) << path << " looks blank";
    }
    // True only if the object exists and it and its parents are switched on, so an unknown name
    // counts as not active.
    bool active(const char* name) {
        engine::GameObject* o = eng->find(name);
        return o && o->activeInHierarchy();
    }

    LocalServer server;
    std::map<std::string, std::string> pictures;
    std::unique_ptr<engine::Engine> eng;
    std::filesystem::path dir;
};

// Follows a first start from the consent question to the menu and then shows each ad by calling
// the game manager directly.
TEST_F(AdsScreenshots, ConsentQuestionBannerInterstitialAndRewardedVideo) {
    ASSERT_TRUE(eng->loadSceneNow("consent"));
    // The question appears only after the geolocation answer has arrived over HTTP, so it has to
    // be waited for.
    ASSERT_TRUE(runUntil([&] { return active("consentUI"); }));
    frames(20);
    shot("consent-question");

    ASSERT_TRUE(engine::UI::clickButton("noPersonalizeAds"));
    // The answer sets off the ad requests. The banner picture and the video load on their own
    // time, and both are needed below.
    ASSERT_TRUE(
        runUntil([&] { return engine::adNetwork().bannerShown() && engine::videoAdNetwork().isReady(); }));
    ASSERT_TRUE(runUntil([&] { return eng->activeScene().name() == "welcome"; }));
    frames(40);
    shot("banner");

    glimmer::GameManager* gm = glimmer::GameManager::instance.get();
    ASSERT_TRUE(gm);
    // Showing an interstitial that has not loaded would put nothing on screen, so the load is
    // awaited first.
    ASSERT_TRUE(runUntil([&] { return gm->adsScript->interstitial->isLoaded(); }));
    gm->interStitialCheck = true;
    gm->showInterstitial();
    frames(2);
    ASSERT_TRUE(active("AdInterstitial"));
    shot("interstitial");
    // The interstitial is closed before the video starts, so that only one ad is on screen in the
    // next picture.
    ASSERT_TRUE(engine::UI::clickButton("AdClose"));
    frames(1);

    gm->watchNonSkipableVideoAd();
    // 240 frames are four seconds at 60 frames a second, well inside the 15 seconds the server
    // gives, so the countdown is partly run and the video still up.
    frames(60 * 4);
    ASSERT_TRUE(active("AdVideo"));
    shot("rewarded-video");
}

// Loses a level at once and pictures the two things that follow: the end screen with its
// promotion, then the skippable video.
TEST_F(AdsScreenshots, TheLoseScreenWithItsPromotionBannerAndTheAdBanner) {
    testsupport::TempDir data;
    engine::setDataFolder(data.str());
    // Stored as already settled, so the start passes the consent question by. The tutorial is
    // switched off in the same way.
    engine::preferences().setInt("consentCheck", 1);
    engine::preferences().setInt("Tutorial", 0);
    ASSERT_TRUE(eng->loadSceneNow("consent"));
    // The promotion and the banner must both be ready before the level ends, or the end screen
    // would be pictured without them.
    ASSERT_TRUE(runUntil([] { return glimmer::KorrantAdvertisementBanner::proceedingCheckIAS; }));
    ASSERT_TRUE(runUntil([] { return engine::adNetwork().bannerShown(); }));
    // Loads the level data and chooses the level by hand, in place of the way through the menus,
    // before the Play scene starts and uses them.
    glimmer::DataLoader::loadLevelList();
    glimmer::GlobalValues::level = 1;
    glimmer::GlobalValues::Maps = glimmer::DataLoader::maps;
    ASSERT_TRUE(eng->loadSceneNow("Play"));
    frames(3);
    // Set once the level has run a few frames, so that almost no time is left and the lose screen
    // follows shortly.
    glimmer::GlobalValues::Countdown = 0.01f;
    ASSERT_TRUE(runUntil([&] { return active("GameOverUI"); }));
    frames(40);
    ASSERT_TRUE(active("IASBanner"));
    // The level end's video starts after a delay. This picture has to be taken within that delay,
    // before the video covers the promotion.
    ASSERT_FALSE(active("AdVideo"));
    shot("lose-with-promotion");
    ASSERT_TRUE(engine::UI::clickButton("IASBanner"));
    // The cast holds because SetUp installed an opener of exactly this type.
    auto& opener = static_cast<engine::ScriptedAddressOpener&>(engine::Application::opener());
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"market://details?id=com.example.tileorchard"}));
    // After the end screen's delay the level end plays the skippable video.
    ASSERT_TRUE(runUntil([&] { return active("AdVideo"); }));
    // 305 frames, just over five seconds at 60 frames a second, after which the skip button must
    // be showing.
    frames(60 * 5 + 5);
    ASSERT_TRUE(active("AdSkip"));
    shot("level-end-skippable-video");
}

}  // namespace

// The ads where the main menu places them: its promotion banner above the ad strip, the quit window's
// promotion banner once the skippable video is skipped, the theme list's tiles and the gift panel.
TEST_F(AdsScreenshots, TheMenuWithItsBannersTheQuitWindowTheThemeTilesAndTheGiftPanel) {
    using glimmer::adType;
    using glimmer::KorrantAdvertisementBanner;
    // Nothing is stored about consent here, so the way to the menu leads through the question,
    // answered with yes this time.
    ASSERT_TRUE(eng->loadSceneNow("consent"));
    ASSERT_TRUE(runUntil([&] { return active("consentUI"); }));
    ASSERT_TRUE(engine::UI::clickButton("yesPersonalizedAds"));
    // Waits for the three feeds and the ad banner together, since the later pictures use each of
    // them and the downloads finish in no set order.
    ASSERT_TRUE(runUntil([&] {
        return active("mainMenuScreen") && engine::adNetwork().bannerShown() &&
               KorrantAdvertisementBanner::readyFlag(adType::IAS) &&
               KorrantAdvertisementBanner::readyFlag(adType::Quit) &&
               KorrantAdvertisementBanner::readyFlag(adType::Themes);
    }));
    frames(30);
    shot("menu-with-banner");

    // The quit window asks for a skippable video; the player skips it, and any interstitial after it.
    ASSERT_TRUE(engine::UI::clickButton("quitGameButton"));
    // How many ads come, and when, is not fixed, so the loop runs all 40 rounds of 30 frames, 1200
    // in total, and dismisses whatever is up. In a round with neither button it simply lets time
    // pass. The checks after it prove that no ad is left over the window.
    for (int i = 0; i < 40; ++i) {
        frames(30);
        if (active("AdSkip"))
            engine::UI::clickButton("AdSkip");
        else if (active("AdClose"))
            engine::UI::clickButton("AdClose");
    }
    ASSERT_FALSE(active("AdVideo"));
    ASSERT_FALSE(active("AdInterstitial"));
    ASSERT_TRUE(active("QuitBanner"));
    frames(10);
    shot("quit-window-with-promotion");

    ASSERT_TRUE(engine::UI::clickButton("buttonNo"));
    ASSERT_TRUE(engine::UI::clickButton("playGameButton"));
    // Both the screen and its second tile are awaited, as the tile is what the picture has to
    // show.
    ASSERT_TRUE(runUntil([&] { return active("themeSelectionScreen") && active("ThemePromo1"); }));
    engine::GameObject* view = eng->find("ThemeScroll");
    ASSERT_TRUE(view);
    // The list is scrolled before the picture is taken, and the frames after it let the new
    // position be drawn.
    view->get<engine::ScrollRect>()->setNormalizedPosition({0, 0});
    frames(20);
    shot("theme-list-with-promotion-tiles");

    ASSERT_TRUE(engine::UI::clickButton("themeSelectionBackButton"));
    frames(2);
    ASSERT_TRUE(engine::UI::clickButton("giftMenuFun"));
    // The frames let the panel settle; its collect button then confirms that the panel is open
    // before the picture is saved.
    frames(40);
    ASSERT_TRUE(active("dailyBonusCollectButton"));
    shot("gift-panel-with-wheel");
}
