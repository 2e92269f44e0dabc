#include "app/Game.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/AssetManifest.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "app/driver/Driver.h"
#include "board/ReducedMotion.h"
#include "levels/player/ProductInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StartupSteps.h"
#include "platform/render/Display.h"
#include "platform/render/RendererTrial.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/AssetFolder.h"
#include "scenes/SceneList.h"

namespace glimmer {
namespace {

engine::EngineConfig engineConfig(const Options& o) {
    engine::EngineConfig config;
    config.backend = o.headless ? engine::Backend::Headless : engine::Backend::Sdl;
    config.width = o.width;
    config.height = o.height;
    config.seeded = o.seed.has_value();
    config.seed = o.seed.value_or(0);
    return config;
}

int runScript(engine::Engine& engine, const Options& options) {
    const std::string& script = options.script;
    engine::ScriptDriver driver(engine, std::cout);
    setUpDriver(driver);
    // In a window a script plays at the window's own beat, so a replayed bug report can be watched.
    if (!options.headless && !options.fast) driver.setBeat(1.0 / 60);
    std::ifstream file;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "glimmerdrop: cannot read script " << script << '\n';
            return 2;
        }
    }
    const int status = script == "-" ? driver.run(std::cin, "stdin") : driver.run(file, script);
    // A game that asked to quit ends the script there; its last state is the script's last word.
    if (status == 0 && engine.quitRequested()) std::cout << driver.dump() << '\n';
    return status;
}

// The engine for the window or the head-less driver; null after saying why there is none.
std::unique_ptr<engine::Engine> makeEngine(const Options& options) {
    try {
        return engine::createEngine(engineConfig(options));
    } catch (const engine::DisplayError& e) {
        std::cerr << "glimmerdrop: " << e.what() << "\n"
                  << "There seems to be no display to open the game window on. To run without one, use the\n"
                  << "head-less driver: glimmerdrop --headless --script FILE (or - for standard input).\n";
        return nullptr;
    }
}

// A game without its art would open a blank window; one with half of it, a board of holes. Either is
// said at once, naming where the art was looked for.
bool assetsInPlace() {
    const engine::Status found =
        engine::checkAssetFolder(engine::searchAssetFolder(engine::appIdentity()), shippedAssets());
    if (found.ok()) return true;
    std::cerr
        << "glimmerdrop: " << found.error << "\n"
        << "Reinstall the game, or set GLIMMERDROP_ASSET_DIR to the folder that holds its art and sounds.\n";
    return false;
}

}  // namespace

int runGame(int argc, char** argv) {
    engine::markStartupStep("main");
    // The game started by itself to time the renderers in a child process; not for players, so not in
    // the usage text.
    if (argc == 3 && std::string_view(argv[1]) == engine::kTrialOption)
        return engine::Display::runRendererTrial(argv[2]);
    // First: the options below may already name the data folder.
    engine::setAppIdentity(ProductInfo::identity());
    Options options;
    if (const engine::Status parsed = parseOptions(argc, argv, options); !parsed.ok()) {
        std::cerr << "glimmerdrop: " << parsed.error << '\n' << usageText();
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    engine::setLogVerbose(options.verbose);
    ReducedMotion::forced = options.reducedMotion;
    ReducedMotion::followDesktop = !options.headless;  // a seeded head-less script plays alike everywhere
    if (!assetsInPlace()) return 1;
    if (!startUp(options)) return 1;
    engine::markStartupStep("data folder and preferences");

    std::unique_ptr<engine::Engine> engine = makeEngine(options);
    if (!engine) return 1;
    engine::markStartupStep("engine made");
    registerScenes(*engine);
    watchSaveMoments(*engine);
    if (!startScene(*engine, options)) return 2;
    engine::markStartupStep("first scene built");

    if (options.script.empty() && !engine->run()) {
        // The browser: the page runs the frames from now on, so the engine lives as long as the page
        // (its progress is saved whenever the page is hidden or left).
        static_cast<void>(engine.release());
        return 0;
    }
    const int status = options.script.empty() ? 0 : runScript(*engine, options);
    engine.reset();  // surviving objects go last; the music player stores the sound setting then
    finish();
    return status;
}

}  // namespace glimmer
