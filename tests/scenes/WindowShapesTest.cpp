// Every screen at every window shape: what is drawn keeps its art's proportions (backgrounds are
// cropped to cover, decorations scaled alike in both directions), and nothing a player must reach or
// read lies under the strip kept for the ad banner.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/GlobalValues.h"
#include "levels/map/DataLoader.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/AdStrip.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Application.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Share.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "scenes/SceneList.h"
#include "support/LocalServer.h"
#include "support/OffscreenWindow.h"
#include "support/PngBytes.h"
#include "support/TempDir.h"

namespace {

struct Shape {
    int width, height;
};
const Shape kShapes[] = {{540, 960}, {1080, 2340}, {768, 1024}, {1280, 720}, {900, 900}, {1100, 700}};

std::string named(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The proportions of what each active picture is drawn as, against its art's.
struct Drawn {
    std::string name;
    float drawnRatio, artRatio;
};

bool panelArt(const std::string& sprite);

std::vector<Drawn> drawnPictures(engine::Engine& eng) {
    std::vector<Drawn> out;
    const engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 ppu = cam ? cam->pixelsPerUnit() : engine::Vec2{1, 1};
    for (const engine::SpriteRenderer* r : engine::SpriteRenderer::enabledRenderers()) {
        if (!r->sprite || !r->gameObject().activeInHierarchy()) continue;
        const engine::Vec2 world = r->worldSize();
        if (world.x <= 0 || world.y <= 0) continue;
        out.push_back({named(r->gameObject()), std::fabs(world.x * ppu.x / (world.y * ppu.y)),
                       r->sprite.width() / r->sprite.height()});
    }
    std::vector<engine::Image*> images;
    eng.activeScene().findObjectsOfType(images);
    eng.persistentScene().findObjectsOfType(images);
    for (const engine::Image* i : images) {
        if (!i->sprite || !i->enabled() || !i->gameObject().activeInHierarchy() || i->preserveAspect)
            continue;
        if (panelArt(i->sprite.name())) continue;
        const engine::Rect r = i->gameObject().get<engine::UIRect>()->screenRect();
        if (r.w < 2 || r.h < 2) continue;
        // A covering image shows part of its art over the whole rectangle, as the canvas renderer draws it.
        engine::Vec2 lo{0, 0}, hi{1, 1};
        if (i->coverAspect) engine::coverCrop(i->sprite.size(), {r.w, r.h}, lo, hi);
        out.push_back({named(i->gameObject()), (r.w / (hi.x - lo.x)) / (r.h / (hi.y - lo.y)),
                       i->sprite.width() / i->sprite.height()});
    }
    return out;
}

// Art drawn as a panel that takes the shape of its box by design (plates, bars, frames), in every
// window alike; decorations and backgrounds are everything else.
bool panelArt(const std::string& sprite) {
    for (const char* panel : {"toast.svg", "panel.svg", "slider-track.svg", "slider-fill.svg", "timebar-",
                              "ad-frame.svg", "header-shade.svg"})
        if (sprite.find(panel) != std::string::npos) return true;
    return false;
}

// The house-ad server: a banner creative at three times the standard size, and nothing else to show.
class BannerServer {
public:
    BannerServer() {
        const std::vector<std::uint8_t> png = testsupport::pngBytes(960, 150, 0x2a7fd4);
        const std::string picture(png.begin(), png.end());
        server.server.Get("/banner.png", [picture](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture, "image/png");
        });
        server.server.Get("/ad", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("format") == "banner"
                                ? R"({"image":")" + server.url("/banner.png") + R"("})"
                                : std::string(R"({"fill":false})"),
                            "application/json");
        });
        server.start();
    }
    std::string url() const { return server.url("/"); }

private:
    testsupport::LocalServer server;
};

class WindowShapes : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override { start(); }
    // A fresh game, as a new run of the program; with `houseAds` its banners come from a local house-ad
    // server and are drawn as a player sees them.
    void start(bool houseAds = false) {
        eng.reset();
        glimmer::PlayerInfo::resetToInitial();
        engine::installPreferences(nullptr);
        engine::preferences().setInt("Tutorial", 0);
        engine::EngineConfig config;
        config.backend = engine::Backend::Headless;
        config.seeded = true;
        config.seed = 7;
        config.audio = false;
        config.width = GetParam().width;
        config.height = GetParam().height;
        // The ad networks a head-less run has: scripted, so a pause's ad does not wait on a server.
        if (houseAds) {
            if (!bannerServer) bannerServer = std::make_unique<BannerServer>();
            engine::installAdNetwork(std::make_unique<engine::HouseAdNetwork>(bannerServer->url()));
        } else {
            engine::installAdNetwork(std::make_unique<engine::ScriptedAdNetwork>());
        }
        engine::installVideoAdNetwork(std::make_unique<engine::ScriptedVideoAdNetwork>());
        eng = engine::createEngine(config);
        glimmer::registerScenes(*eng);
    }
    void TearDown() override {
        eng.reset();
        engine::installAdNetwork(nullptr);
        engine::installVideoAdNetwork(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    // Frames, with a little real time for the local server, until the house banner shows (about 5 s).
    bool bannerShows() {
        for (int i = 0; i < 1000 && !engine::adNetwork().bannerShown(); ++i) {
            eng->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return engine::adNetwork().bannerShown();
    }
    std::unique_ptr<BannerServer> bannerServer;
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace

TEST_P(WindowShapes, EveryPictureKeepsItsArtsProportions) {
    for (const char* scene : {"welcome", "Play", "MapScene", "HomeScene"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(eng->loadSceneNow(scene));
        frames(300);  // past the menu's loading bar
        const std::vector<Drawn> drawn = drawnPictures(*eng);
        EXPECT_FALSE(drawn.empty());
        for (const Drawn& d : drawn)
            EXPECT_NEAR(d.drawnRatio / d.artRatio, 1.0f, 0.03f) << d.name << " is drawn out of proportion";
    }
}

namespace {

// The strip the ad banner takes: bottom centre, the standard banner at the (head-less) density.
engine::Rect bannerStrip(const Shape& shape) {
    const engine::Vec2 px =
        engine::bannerPixels({static_cast<float>(shape.width), static_cast<float>(shape.height)}, 1);
    return {(shape.width - px.x) / 2, shape.height - px.y, px.x, px.y};
}

// The house banner as it is drawn now. It must be the ad networks' standard 320 x 50 points at the
// display's density, whatever the window's width, at the bottom of the game column's middle.
engine::Rect drawnBanner(engine::Engine& eng) {
    const engine::GameObject* banner = eng.persistentScene().find("AdBanner");
    EXPECT_TRUE(banner && banner->activeInHierarchy()) << "no banner on screen";
    if (!banner) return {};
    const engine::Rect r = banner->get<engine::UIRect>()->screenRect();
    const float density = engine::Screen::density();
    EXPECT_NEAR(r.w, 320 * density, 1) << "the banner is not the standard width";
    EXPECT_NEAR(r.h, 50 * density, 1) << "the banner is not the standard height";
    EXPECT_NEAR(r.x + r.w / 2, engine::Screen::width() / 2.0f, 1) << "the banner is off the column's middle";
    EXPECT_NEAR(r.y + r.h, static_cast<float>(engine::Screen::height()), 1) << "the banner is off the bottom";
    return r;
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f &&
           b.y < a.y + a.h - 0.5f;
}

// Everything on screen a player presses or reads the time from, as drawn: active buttons (the canvases'
// and the world's), the board's frame and the time bar.
std::vector<std::pair<std::string, engine::Rect>> mustStayClear(engine::Engine& eng) {
    std::vector<std::pair<std::string, engine::Rect>> out;
    std::vector<engine::Button*> buttons;
    eng.activeScene().findObjectsOfType(buttons);
    for (const engine::Button* b : buttons) {
        const engine::GameObject& o = b->gameObject();
        if (!o.activeInHierarchy() || !b->interactable) continue;
        if (const auto* r = o.get<engine::UIRect>()) out.push_back({named(o), r->screenRect()});
    }
    const engine::Camera* cam = engine::Camera::main();
    // The world's own buttons: the level's pause, the paged map's page and home buttons.
    for (const char* world : {"Foreground", "pause", "ButtonNext", "ButtonReview", "back"}) {
        engine::GameObject* o = eng.activeScene().find(world);
        if (!o || !cam || !o->activeInHierarchy()) continue;
        const auto* r = o->get<engine::SpriteRenderer>();
        if (!r) continue;
        const engine::Vec3 at = o->transform().position();
        const engine::Vec2 half = r->worldSize() * 0.5f;
        const engine::Vec2 a = cam->worldToScreen({at.x - half.x, at.y + half.y, 0});
        const engine::Vec2 b = cam->worldToScreen({at.x + half.x, at.y - half.y, 0});
        out.push_back({world, {a.x, a.y, b.x - a.x, b.y - a.y}});
    }
    if (engine::GameObject* time = eng.activeScene().find("TimeBar"); time && time->activeInHierarchy())
        out.push_back({"TimeBar", time->get<engine::UIRect>()->screenRect()});
    return out;
}

}  // namespace

// With the house banner showing, drawn from a local server: the banner keeps its standard size (never
// the window's width) and no button, the board or the time bar lies under it, on the menu, the paged map
// and every screen of a level.
TEST_P(WindowShapes, NothingToPressOrReadLiesUnderTheAdBanner) {
    start(true);
    auto check = [&](const char* screen) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(bannerShows());
        const engine::Rect banner = drawnBanner(*eng);
        const auto clear = mustStayClear(*eng);
        EXPECT_FALSE(clear.empty());
        for (const auto& [name, rect] : clear)
            EXPECT_FALSE(overlaps(rect, banner)) << name << " at y " << rect.y << ".." << rect.y + rect.h
                                                 << " reaches the banner from y " << banner.y;
    };
    ASSERT_TRUE(eng->loadSceneNow("welcome"));
    frames(300);
    check("menu");
    ASSERT_TRUE(eng->loadSceneNow("MapScene"));
    frames(60);
    check("the paged map");
    glimmer::DataLoader::loadLevelList();
    glimmer::GlobalValues::level = 1;
    glimmer::GlobalValues::Maps = glimmer::DataLoader::maps;
    ASSERT_TRUE(eng->loadSceneNow("Play"));
    frames(120);
    check("level");
    eng->injectBack();
    frames(40);
    ASSERT_TRUE(glimmer::GlobalValues::isPause);
    check("pause");
    glimmer::GlobalValues::Maps = glimmer::DataLoader::maps;
    ASSERT_TRUE(eng->loadSceneNow("Play"));
    frames(120);
    glimmer::GlobalValues::Countdown = 0.2f;
    frames(120);
    check("the extra-time offer");
    frames(1200);  // the offer runs out
    ASSERT_TRUE(glimmer::GlobalValues::isGameoverUI);
    check("lose");
}

namespace {

engine::Rect rectOf(const engine::GameObject& o) {
    return o.get<engine::UIRect>()->screenRect();
}

// Fails for each named object that is drawn over `over` (and says where).
void expectClear(engine::Engine& eng, const char* name, const engine::Rect& over,
                 std::initializer_list<const char*> under) {
    for (const char* path : under) {
        const engine::GameObject* o = eng.activeScene().find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
        const engine::Rect r = rectOf(*o);
        EXPECT_FALSE(overlaps(over, r)) << name << " at y " << over.y << ".." << over.y + over.h << " covers "
                                        << path << " at y " << r.y << ".." << r.y + r.h;
    }
}

const engine::Rect& toastRect(engine::Engine& eng, std::string_view text, engine::Rect& out) {
    engine::showToast(text);
    eng.frame();
    const engine::GameObject* pill = eng.persistentScene().find("ShareToastPill");
    EXPECT_TRUE(pill && pill->activeInHierarchy());
    out = pill ? rectOf(*pill) : engine::Rect{};
    return out;
}

}  // namespace

// What shows for a moment over a screen (a toast, a promotion banner, the wheel's prize) has a place of
// its own: it hides no control, panel or the time.
TEST_P(WindowShapes, PassingPanelsHaveAPlaceOfTheirOwn) {
    const engine::Rect strip = bannerStrip(GetParam());
    engine::Rect toast;
    ASSERT_TRUE(eng->loadSceneNow("welcome"));
    frames(300);
    toastRect(*eng, engine::DesktopAddressOpener::kStoreToast, toast);
    expectClear(*eng, "the store toast", toast,
                {"ClassicMapEntry", "SoundOnButton", "buttonRate", "shareGameButton", "moreGamesButton",
                 "quitGameButton", "playGameButton", "giftMenuFun"});
    EXPECT_FALSE(overlaps(toast, strip));

    // The wheel's prize, with the countdown to the next spin under the wheel.
    engine::GameObject* gift = eng->activeScene().find("giftMenuFun");
    ASSERT_TRUE(gift && gift->get<engine::Button>()->click());
    frames(10);
    engine::GameObject* spin = eng->activeScene().find("dailyBonusCollectButton");
    ASSERT_TRUE(spin && spin->get<engine::Button>()->click());
    frames(1800);
    const engine::GameObject* prize = eng->activeScene().find("winnerRewardWindow");
    ASSERT_TRUE(prize && prize->activeInHierarchy());
    expectClear(*eng, "the prize window", rectOf(*prize), {"dailyBonusCollectTextPanel"});

    start();
    glimmer::DataLoader::loadLevelList();
    glimmer::GlobalValues::level = 1;
    glimmer::GlobalValues::Maps = glimmer::DataLoader::maps;
    ASSERT_TRUE(eng->loadSceneNow("Play"));
    frames(120);
    toastRect(*eng, engine::DesktopShare::kToastText, toast);
    expectClear(*eng, "the share toast", toast,
                {"TimeBar", "TimeBadge", "LevelTextPlate", "TargetTextPlate", "ScoreTextPlate"});
    for (const auto& [name, rect] : mustStayClear(*eng))
        EXPECT_FALSE(overlaps(toast, rect)) << "the share toast covers " << name;

    glimmer::GlobalValues::Countdown = 0.2f;
    frames(1320);  // past the extra-time offer, to the lose screen
    ASSERT_TRUE(glimmer::GlobalValues::isGameoverUI);
    const engine::GameObject* lose = eng->activeScene().find("GameOverUI");
    const engine::GameObject* banner = lose ? lose->findChild("IASBanner") : nullptr;
    ASSERT_TRUE(banner) << "the lose screen has no promotion banner";
    expectClear(*eng, "the lose screen's promotion", rectOf(*banner),
                {"TimeBar", "TimeBadge", "LoseWindow", "LoseRestart", "LoseMenu", "LoseShare"});
    EXPECT_FALSE(overlaps(rectOf(*banner), strip)) << "the lose screen's promotion touches the ad strip";
}

// The theme list's words (names, countdowns, unlock offers, the buttons' labels) stand inside the cream
// panel of their row's art (x 30..926, y 30..482 of its 960 x 520), as drawn, whatever the face's widths
// make of them at the window's size.
TEST_P(WindowShapes, TheThemeListsWordsStayInsideTheirRows) {
    ASSERT_TRUE(eng->loadSceneNow("welcome"));
    frames(300);
    engine::GameObject* play = eng->activeScene().find("playGameButton");
    ASSERT_TRUE(play && play->get<engine::Button>()->click());
    frames(130);
    std::vector<engine::Text*> texts;
    eng->activeScene().findObjectsOfType(texts);
    int checked = 0;
    for (const engine::Text* t : texts) {
        const engine::GameObject& o = t->gameObject();
        if (t->text.empty() || !t->enabled() || !o.activeInHierarchy()) continue;
        const engine::GameObject* row = o.parent();
        while (row && !(row->get<engine::Image>() &&
                        row->get<engine::Image>()->sprite.name().find("theme-row.svg") != std::string::npos))
            row = row->parent();
        if (!row) continue;
        const engine::Rect r = rectOf(*row);
        const engine::Rect inner{r.x + r.w * 30 / 960, r.y + r.h * 30 / 520, r.w * 896 / 960,
                                 r.h * 452 / 520};
        const engine::Rect drawn = t->drawnRect();
        if (drawn.w <= 0) continue;  // a row below the view, not drawn yet
        SCOPED_TRACE(named(o) + " \"" + t->text + "\"");
        EXPECT_GE(drawn.x, inner.x - 0.5f) << "runs past the row's left";
        EXPECT_LE(drawn.x + drawn.w, inner.x + inner.w + 0.5f) << "runs past the row's right";
        EXPECT_GE(drawn.y, inner.y - 0.5f) << "runs past the row's top";
        EXPECT_LE(drawn.y + drawn.h, inner.y + inner.h + 0.5f) << "runs past the row's bottom";
        ++checked;
    }
    EXPECT_GE(checked, 4) << "the names and countdowns of the rows on screen";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes, ::testing::ValuesIn(kShapes), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

// A level in a real window (SDL's off-screen video driver, the software renderer) resized while it
// runs, to each of the shapes: the banner stays the standard size in the middle of the bottom, and the
// HUD, the board and the time bar follow the new size and stay clear of it.
TEST(LiveResize, TheLevelFollowsTheWindowAndKeepsClearOfTheBanner) {
    testsupport::TempDir cache;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);  // asked for: no renderer trial
    ::setenv("XDG_CACHE_HOME", cache.str().c_str(), 1);
    BannerServer server;
    glimmer::PlayerInfo::resetToInitial();
    engine::installPreferences(nullptr);
    engine::preferences().setInt("Tutorial", 0);
    engine::installAdNetwork(std::make_unique<engine::HouseAdNetwork>(server.url()));
    engine::installVideoAdNetwork(std::make_unique<engine::ScriptedVideoAdNetwork>());
    testsupport::OffscreenWindow opened = testsupport::openOffscreenWindow(540, 960);
    if (!opened.engine) GTEST_SKIP() << "no off-screen window here: " << opened.failure;
    std::unique_ptr<engine::Engine> eng = std::move(opened.engine);
    glimmer::registerScenes(*eng);
    SDL_Window* window = opened.window;
    ASSERT_NE(window, nullptr);
    auto framesWithTime = [&](int n) {
        for (int i = 0; i < n; ++i) {
            eng->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    ASSERT_TRUE(eng->loadSceneNow("welcome"));
    framesWithTime(300);
    glimmer::DataLoader::loadLevelList();
    glimmer::GlobalValues::level = 1;
    glimmer::GlobalValues::Maps = glimmer::DataLoader::maps;
    ASSERT_TRUE(eng->loadSceneNow("Play"));
    for (int i = 0; i < 1000 && !engine::adNetwork().bannerShown(); ++i) framesWithTime(1);
    ASSERT_TRUE(engine::adNetwork().bannerShown());
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        SDL_SetWindowSize(window, shape.width, shape.height);
        framesWithTime(5);
        ASSERT_EQ(engine::Screen::width(), shape.width);
        ASSERT_EQ(engine::Screen::height(), shape.height);
        const engine::Rect banner = drawnBanner(*eng);
        const auto clear = mustStayClear(*eng);
        EXPECT_GE(clear.size(), 4u);
        for (const auto& [name, rect] : clear) {
            EXPECT_FALSE(overlaps(rect, banner)) << name << " reaches the banner";
            EXPECT_TRUE(rect.x >= -0.5f && rect.y >= -0.5f && rect.x + rect.w <= shape.width + 0.5f &&
                        rect.y + rect.h <= shape.height + 0.5f)
                << name << " at " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h
                << " is left outside the resized window";
        }
    }
    eng.reset();
    engine::installAdNetwork(nullptr);
    engine::installVideoAdNetwork(nullptr);
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("XDG_CACHE_HOME");
}
