#include "app/Driver.h"

#include <cfloat>
#include <iostream>
#include <map>
#include <memory>
#include <variant>

#include "app/AdsDriver.h"
#include "app/BoardDriver.h"
#include "app/LevelFlowDriver.h"
#include "app/MenuDriver.h"
#include "app/RewardsDriver.h"
#include "board/GlobalValues.h"
#include "levels/DataLoader.h"
#include "levels/FileUtils.h"
#include "levels/PlayerInfo.h"
#include "levels/ProgressSaves.h"
#include "menus/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/WallClock.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UI.h"

namespace glimmer {
namespace {

using Args = engine::ScriptDriver::Args;
using engine::ScriptError;

// Head-less runs read a pinned wall clock so that two runs of one script agree: noon, 1 June 2026.
constexpr std::int64_t kHeadlessUnixTime = 1'780'315'200;

std::string joinFrom(const Args& args, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) text += ' ';
        text += args[i];
    }
    return text;
}

void prefCommand(const Args& a) {
    if (a.size() < 3) throw ScriptError("usage: pref KEY int|float|string VALUE");
    engine::Preferences& store = engine::preferences();
    const std::string& key = a[0];
    const std::string& type = a[1];
    if (type == "int") {
        engine::ScriptDriver::expectArgs(a, 3, "pref KEY int N");
        store.setInt(key, engine::ScriptDriver::intArg(a, 2, "int value"));
    } else if (type == "float") {
        engine::ScriptDriver::expectArgs(a, 3, "pref KEY float X");
        store.setFloat(
            key, static_cast<float>(engine::ScriptDriver::numberArg(a, 2, "float value", -FLT_MAX, FLT_MAX)));
    } else if (type == "string") {
        store.setString(key, joinFrom(a, 2));
    } else {
        throw ScriptError("pref type must be int, float or string, not '" + type + "'");
    }
}

void clockCommand(const Args& a) {
    engine::ScriptDriver::expectArgs(a, 1, "clock +SECONDS");
    std::string amount = a[0];
    if (!amount.empty() && amount[0] == '+') amount.erase(0, 1);
    // A century either way is more than any wait of the game; beyond it the clock would only saturate.
    constexpr double kCentury = 100.0 * 366 * 24 * 3600;
    engine::wallClock().advance(
        engine::ScriptDriver::numberArg({amount}, 0, "clock seconds", -kCentury, kCentury));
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

void levelCommand(engine::ScriptDriver& driver, const Args& a) {
    engine::ScriptDriver::expectArgs(a, 1, "level N");
    if (const engine::Status chosen = chooseLevel(engine::ScriptDriver::intArg(a, 0, "level number"));
        !chosen.ok())
        throw ScriptError(chosen.error);
    if (driver.engine().loadSceneNow("Play")) makeAdManagerPastTheMenu(driver.engine());
}

void writeMaps(engine::JsonWriter& json) {
    writeMapList(json, DataLoader::maps.get());
}

void clickCommand(const Args& a) {
    if (a.empty()) throw ScriptError("usage: click NAME");
    const std::string name = joinFrom(a, 0);
    if (!engine::UI::clickButton(name))
        throw ScriptError("no active, interactable button named '" + name + "'");
}

// Active texts by object name; a name that repeats gets "#2", "#3"... in scene order.
void writeTexts(engine::JsonWriter& json) {
    std::vector<engine::TextInfo> texts;
    engine::UI::activeTexts(texts);
    std::map<std::string, int> seen;
    json.beginObject();
    for (const auto& t : texts) {
        const int n = ++seen[t.object];
        json.key(n == 1 ? t.object : t.object + "#" + std::to_string(n)).value(t.text);
    }
    json.endObject();
}

void writePrefs(engine::JsonWriter& json) {
    json.beginObject();
    for (const auto& [key, value] : engine::preferences().values()) {
        json.key(key);
        std::visit([&](const auto& v) { json.value(v); }, value);
    }
    json.endObject();
}

engine::DataFolderLock& dataFolderLock() {
    static engine::DataFolderLock lock;
    return lock;
}

}  // namespace

void setUpDriver(engine::ScriptDriver& driver) {
    driver.addCommand("pref", prefCommand);
    driver.addCommand("clock", clockCommand);
    driver.addCommand("level", [&driver](const Args& a) { levelCommand(driver, a); });
    driver.addCommand("click", clickCommand);
    driver.addDumpField("texts", writeTexts);
    driver.addDumpField("prefs", writePrefs);
    driver.addDumpField("maps", writeMaps);
    if (driver.engine().config().backend == engine::Backend::Headless) {
        // A script never starts a browser: addresses are recorded and shown in the dump.
        auto opener = std::make_unique<engine::ScriptedAddressOpener>();
        engine::ScriptedAddressOpener* recorded = opener.get();
        engine::Application::installOpener(std::move(opener));
        driver.addDumpField("opened", [recorded](engine::JsonWriter& json) {
            json.beginArray();
            for (const std::string& url : recorded->opened) json.value(url);
            json.endArray();
        });
    }
    addBoardDriver(driver);
    addLevelFlowDriver(driver);
    addRewardsDriver(driver);
    addAdsDriver(driver);
    addMenuDriver(driver);
}

bool prepareProgress(const Options& options) {
    installAdNetworks(options.ads, options.headless);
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

void finishProgress() {
    saveProgress(SaveMoment::Exit);
    dataFolderLock().release();
}

}  // namespace glimmer
