#include "app/Startup.h"

#include <iostream>
#include <memory>

#include "board/GlobalValues.h"
#include "levels/levelfile/FileUtils.h"
#include "levels/map/DataLoader.h"
#include "levels/player/ProductInfo.h"
#include "levels/player/ProgressSaves.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Notifications.h"
#include "platform/services/Settings.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/services/WallClock.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scenes/AdPrefabs.h"

namespace glimmer {
namespace {

// Head-less runs read a pinned wall clock so that two runs of one script agree: noon, 1 June 2026.
constexpr std::int64_t kHeadlessUnixTime = 1'780'315'200;

engine::ScriptedAdNetwork* scriptedAds = nullptr;
engine::ScriptedVideoAdNetwork* scriptedVideos = nullptr;

// The ad networks, before the engine starts: `choice` "house" (the maker's ad server) or "scripted";
// empty: scripted for head-less runs, house for the window.
void installAdNetworks(const std::string& choice, bool headless) {
    scriptedAds = nullptr;
    scriptedVideos = nullptr;
    if (choice == "house" || (choice.empty() && !headless)) {
        engine::installAdNetwork(std::make_unique<engine::HouseAdNetwork>(ProductInfo::adServerUrl));
        engine::installVideoAdNetwork(
            std::make_unique<engine::HouseVideoAdNetwork>(ProductInfo::adServerUrl));
        return;
    }
    auto ads = std::make_unique<engine::ScriptedAdNetwork>();
    auto videos = std::make_unique<engine::ScriptedVideoAdNetwork>();
    scriptedAds = ads.get();
    scriptedVideos = videos.get();
    engine::installAdNetwork(std::move(ads));
    engine::installVideoAdNetwork(std::move(videos));
}

engine::DataFolderLock& dataFolderLock() {
    static engine::DataFolderLock lock;
    return lock;
}

// Chooses and locks the data folder, clears interrupted saves and loads the preference store. False
// (after saying so on stderr) when another copy of the game holds the folder.
bool prepareProgress(const Options& options) {
    if (!options.dataDir.empty()) engine::setDataFolder(options.dataDir);
    // Head-less runs read a pinned wall clock, so two runs of one script see the same moments.
    if (options.headless) engine::wallClock().setFixed(engine::localTicksFromUnix(kHeadlessUnixTime, 0));
    FileUtils::resetSession();
    engine::Result<std::string> made = engine::createDataFolder();
    if (!made.ok()) {
        engine::logError("cannot create the data folder: " + made.error() +
                         "; settings will not be kept this time");
        engine::installPreferences(nullptr);
        return true;
    }
    const std::string& folder = made.value();
    // One game per data folder: a second copy would save its own progress over the first one's.
    dataFolderLock().release();
    engine::Result<engine::DataFolderLock> lock = engine::lockDataFolder(folder);
    if (lock.is(engine::Failure::Unavailable)) {
        std::cerr << "glimmerdrop: " << lock.error() << "; close it first, or use another --data-dir\n";
        return false;
    }
    if (lock.ok()) {
        dataFolderLock() = std::move(lock).value();
    } else {
        // A folder we cannot even lock is one we cannot write either: the stores find that out for
        // themselves and keep their files; refusing to start would help nobody.
        engine::logWarning("cannot lock the data folder (" + lock.error() + "); playing on without the lock");
    }
    // Only now, holding the folder: no other copy can be half-way through a save.
    engine::clearInterruptedWrites(levelFilePath(folder));
    engine::installPreferences(std::make_unique<engine::Preferences>(folder + "/preferences.sqlite"));
    return true;
}

// The notification service of this run: the desktop one for the window (or when
// GLIMMERDROP_NOTIFICATIONS=desktop), a recording one head-less, none for GLIMMERDROP_NOTIFICATIONS=off.
void chooseNotificationService(bool headless) {
    const std::string choice = engine::setting("NOTIFICATIONS", headless ? "recording" : "desktop");
    if (choice == "desktop") {
        engine::installNotifications(std::make_unique<engine::DesktopNotifications>(ProductInfo::gameName));
    } else if (choice == "off") {
        engine::installNotifications(std::make_unique<engine::UnavailableNotifications>());
    } else {
        if (choice != "recording")
            engine::logWarning("the NOTIFICATIONS setting \"" + choice +
                               "\" is not desktop, recording or off; notifications are recorded only");
        engine::installNotifications(std::make_unique<engine::RecordingNotifications>());
    }
}

// Lets the service finish its queued scheduler commands (a cancel just before quitting included) while
// the program is still whole, then puts a recording one in its place.
void closeNotificationService() {
    engine::installNotifications(std::make_unique<engine::RecordingNotifications>());
}

}  // namespace

bool startUp(const Options& options) {
    installAdNetworks(options.ads, options.headless);
    if (!prepareProgress(options)) return false;
    chooseNotificationService(options.headless);
    return true;
}

void watchSaveMoments(engine::Engine& engine) {
    engine.addMomentListener([](engine::Engine::Moment moment) {
        // Sent away or ended, the game may never destroy its objects: what is stored only then is
        // stored now too.
        if (moment != engine::Engine::Moment::SceneLoaded) TraverseScreenScript::keepSoundSetting();
        saveProgress(moment == engine::Engine::Moment::SceneLoaded ? SaveMoment::SceneChange
                                                                   : SaveMoment::Background);
    });
}

bool startScene(engine::Engine& engine, const Options& options) {
    if (options.level > 0) {
        if (const engine::Status chosen = chooseLevel(options.level); !chosen.ok()) {
            std::cerr << "glimmerdrop: " << chosen.error << '\n';
            return false;
        }
        if (!engine.loadSceneNow("Play")) return false;
        makeAdManagerPastTheMenu(engine);
        return true;
    }
    if (options.scene.empty()) return engine.loadSceneNow(engine.sceneName(0));
    if (engine.loadSceneNow(options.scene)) {
        makeAdManagerPastTheMenu(engine);
        return true;
    }
    std::cerr << "glimmerdrop: there is no scene named '" << options.scene << "'; the scenes are:";
    for (int i = 0; i < engine.sceneCount(); ++i) std::cerr << (i ? ", " : " ") << engine.sceneName(i);
    std::cerr << '\n';
    return false;
}

void finish() {
    saveProgress(SaveMoment::Exit);
    dataFolderLock().release();
    closeNotificationService();
}

// Hands level N and the level map's list to the play state, as the level selection does.
engine::Status chooseLevel(int level) {
    DataLoader::loadLevelList();
    const int count = static_cast<int>(DataLoader::maps->size());
    if (level < 1 || level > count) {
        return engine::Status::invalid("level must be between 1 and " + std::to_string(count) + ", not " +
                                       std::to_string(level));
    }
    if (findMap(*DataLoader::maps, level) == nullptr) {
        return engine::Status::invalid("level " + std::to_string(level) + " has no record in the level list");
    }
    GlobalValues::level = level;
    GlobalValues::Maps = DataLoader::maps;
    return engine::Status::success();
}

void makeAdManagerPastTheMenu(engine::Engine& engine) {
    const std::string& scene = engine.activeScene().name();
    if (scene == "consent" || scene == "splash") return;
    prefabs::makeGameManager(engine.activeScene());
}

engine::ScriptedAdNetwork* scriptedAdNetwork() {
    return scriptedAds;
}

engine::ScriptedVideoAdNetwork* scriptedVideoAdNetwork() {
    return scriptedVideos;
}

}  // namespace glimmer
