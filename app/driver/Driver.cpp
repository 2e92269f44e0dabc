/*
 * Connects the game to the script driver: it registers the general commands and dump fields
 * itself, then lets each group of the game add its own. Commands act on the preferences, the wall
 * clock, the scene or the buttons, and turn a failure into a ScriptError with a readable message.
 * Dump writers read the live state at the moment of the dump, so nothing is cached between
 * commands. With the headless backend, the opening of addresses is also replaced by a recorder.
 */
#include "app/driver/Driver.h"

#include <cfloat>
#include <map>
#include <memory>
#include <variant>

#include "app/Startup.h"
#include "app/driver/AdsDriver.h"
#include "app/driver/BoardDriver.h"
#include "app/driver/LevelFlowDriver.h"
#include "app/driver/MenuDriver.h"
#include "app/driver/RewardsDriver.h"
#include "levels/map/DataLoader.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/WallClock.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UI.h"

namespace glimmer {
namespace {

using Args = engine::ScriptDriver::Args;
using engine::ScriptError;

// Puts one space between the arguments, so a value or name of several words can be given without
// quotes. Starting past the end gives an empty string.
std::string joinFrom(const Args& args, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) text += ' ';
        text += args[i];
    }
    return text;
}

// The type decides how many words are allowed: int and float take exactly one value, while string
// takes the rest of the line, so "pref title string Hello there" stores "Hello there".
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
        // The limits keep the parsed double within the range of float; converting one outside it
        // would be undefined behaviour.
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
    // Only one leading plus is dropped, so "+90" and "90" both move the clock 90 seconds forward,
    // and "-90" moves it back.
    if (!amount.empty() && amount[0] == '+') amount.erase(0, 1);
    // A century either way is more than any wait of the game; beyond it the clock would only saturate.
    constexpr double kCentury = 100.0 * 366 * 24 * 3600;
    // The limit comes to 36600 days, or 3162240000 seconds. The text is wrapped in a list of one
    // because numberArg reads its value by index.
    engine::wallClock().advance(
        engine::ScriptDriver::numberArg({amount}, 0, "clock seconds", -kCentury, kCentury));
}

// The level is chosen before the scene is loaded, and a refused choice throws with the scene
// unchanged. The ad manager step follows only a successful load, since a script that jumps
// straight to "Play" has not come through the menu.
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
        // A new name starts at 0 in the map, so its first use gives 1 and keeps the plain name.
        // Two texts called "Label" are written as "Label" and "Label#2", which keeps the JSON keys
        // apart.
        const int n = ++seen[t.object];
        json.key(n == 1 ? t.object : t.object + "#" + std::to_string(n)).value(t.text);
    }
    json.endObject();
}

void writePrefs(engine::JsonWriter& json) {
    json.beginObject();
    for (const auto& [key, value] : engine::preferences().values()) {
        json.key(key);
        // The stored value is a variant; visiting it writes each preference with its own JSON
        // type, so an int and a string holding the same digits look different in the dump.
        std::visit([&](const auto& v) { json.value(v); }, value);
    }
    json.endObject();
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
        // The plain pointer is taken before the move empties the unique_ptr. Application owns the
        // opener from then on, so the "opened" field works only while this opener stays installed.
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

}  // namespace glimmer
