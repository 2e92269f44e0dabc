#include "scenes/SceneList.h"

#include "menus/sceneflow/Fading.h"
#include "menus/sceneflow/LoadSceneOnStart.h"
#include "menus/sceneflow/loadingwait.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "scenes/AdPrefabs.h"
#include "scenes/ConsentScene.h"
#include "scenes/MapScene.h"
#include "scenes/PlayScene.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"
#include "scenes/WelcomeScene.h"

namespace glimmer {
namespace {

constexpr engine::Color kNight = engine::Color::hex(0x120a2a);

void titleArt(engine::GameObject& root, float emblemY, float emblemSize) {
    kit::backgroundImage(root, "Background", "ui/title-background.svg");
    kit::image(root, "Emblem", "ui/emblem.svg", {0.5f, 0.5f}, {0, emblemY}, {emblemSize, emblemSize});
    engine::Text& title = kit::label(root, "Title", "Glimmerdrop", {0.5f, 0.5f},
                                     {0, emblemY - emblemSize * 0.62f}, {1000, 180}, 132);
    title.outlineWidth = 6;
    title.outlineColor = engine::Color::hex(0x3a1670);
    title.shadow = true;
}

// Build index 1: the splash, fading in from the night colour and out again before the menu.
void buildSplashScene(engine::Scene& scene) {
    kit::camera(scene, kNight);
    prefabs::musicPlayer(scene);
    // The first scene after consent: the promotion feeds start downloading here, once per run, so
    // their pictures are there when the menu shows. The ad manager is the menu's to make.
    prefabs::makePromotionFeeds(scene);
    engine::GameObject& canvas = kit::canvas(scene, "SplashCanvas").gameObject();
    titleArt(canvas, 260, 560);
    engine::Text& tagline =
        kit::label(canvas, "Tagline", "Link the Stars", {0.5f, 0.5f}, {0, -240}, {900, 90}, 56);
    tagline.outlineWidth = 4;
    tagline.outlineColor = engine::Color::hex(0x3a1670);
    engine::GameObject& screen = scene.create("ScaleScreen");
    screen.add<Fading>().fadeOutTexture = engine::Sprite::load("ui/fade.svg");
    scene.create("SplashTimer").add<loadingwait>();
}

}  // namespace

void registerScenes(engine::Engine& engine) {
    engine.registerScene("consent", buildConsentScene);
    engine.registerScene("splash", buildSplashScene);
    engine.registerScene("welcome", buildWelcomeScene);
    engine.registerScene("Play", buildPlayScene);
    engine.registerScene("MapScene", buildMapScene);
    engine.registerScene("HomeScene", buildHomeScene);
}

}  // namespace glimmer
