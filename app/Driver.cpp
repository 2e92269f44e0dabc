#include "app/Driver.h"

#include <iostream>
#include <memory>
#include <variant>

#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "levels/DataLoader.h"
#include "levels/PlayerInfo.h"
#include "platform/Camera.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/WallClock.h"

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
        store.setFloat(key, static_cast<float>(engine::ScriptDriver::numberArg(a, 2, "float value")));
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
    engine::wallClock().advance(engine::ScriptDriver::numberArg({amount}, 0, "clock seconds"));
}

// Hands level N and the level map's list to the play state, as the level selection does.
bool chooseLevel(int level, std::string& error) {
    DataLoader::loadLevelList();
    const int count = static_cast<int>(DataLoader::maps->size());
    if (level < 1 || level > count) {
        error = "level must be between 1 and " + std::to_string(count) + ", not " + std::to_string(level);
        return false;
    }
    GlobalValues::level = level;
    GlobalValues::Maps = DataLoader::maps;
    return true;
}

void levelCommand(engine::ScriptDriver& driver, const Args& a) {
    engine::ScriptDriver::expectArgs(a, 1, "level N");
    std::string error;
    if (!chooseLevel(engine::ScriptDriver::intArg(a, 0, "level number"), error)) throw ScriptError(error);
    driver.engine().loadSceneNow("Play");
}

Fruit* pieceAtPlace(int column, int row) {
    for (const auto& entry : GlobalValues::FruitMap) {
        Fruit* f = fruitOf(entry);
        if (f && !f->isDestroy && f->positionMap.x == static_cast<float>(column) &&
            f->positionMap.y == static_cast<float>(row))
            return f;
    }
    return nullptr;
}

std::pair<int, int> placeArg(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) throw ScriptError("a grid place is C,R, not '" + text + "'");
    const Args parts{text.substr(0, comma), text.substr(comma + 1)};
    return {engine::ScriptDriver::intArg(parts, 0, "column"), engine::ScriptDriver::intArg(parts, 1, "row")};
}

engine::Vec2 screenPointOf(const Fruit& piece) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw ScriptError("the scene has no camera to aim the pointer with");
    return camera->worldToScreen(piece.transform().position());
}

// Press on the first place, pass over the others two frames apart (a finger at 60 fps touches each
// piece for a frame or two), release on the last.
void dragCommand(engine::ScriptDriver& driver, const Args& a) {
    if (a.empty()) throw ScriptError("usage: drag C,R [C,R ...]");
    std::vector<engine::Vec2> points;
    for (const std::string& text : a) {
        const auto [column, row] = placeArg(text);
        const Fruit* piece = pieceAtPlace(column, row);
        if (!piece) throw ScriptError("no piece at " + text);
        points.push_back(screenPointOf(*piece));
    }
    engine::Engine& eng = driver.engine();
    eng.injectPointer(true, false, points.front());
    eng.frame();
    eng.frame();
    for (std::size_t i = 1; i < points.size(); ++i) {
        eng.injectPointer(false, false, points[i]);
        eng.frame();
        eng.frame();
    }
    eng.injectPointer(false, true, points.back());
    eng.frame();
}

void setPieceCommand(const Args& a) {
    engine::ScriptDriver::expectArgs(a, 4, "set-piece C R TYPE KIND");
    const int column = engine::ScriptDriver::intArg(a, 0, "column");
    const int row = engine::ScriptDriver::intArg(a, 1, "row");
    const int type = engine::ScriptDriver::intArg(a, 2, "type");
    const int kind = engine::ScriptDriver::intArg(a, 3, "kind");
    if (!isColourType(type)) throw ScriptError("type must be 1 to 7, not " + a[2]);
    if (kind < -1 || kind > 3) throw ScriptError("kind must be -1 (frozen) or 0 to 3, not " + a[3]);
    Fruit* piece = pieceAtPlace(column, row);
    if (!piece) throw ScriptError("no piece at " + a[0] + "," + a[1]);
    fruitSpawn* board = fruitSpawn::instance.get();
    if (!board) throw ScriptError("there is no board in this scene");
    board->redress(*piece, type);
    piece->FruitPower = kind;
    // A new kind shows its own marker: the old one goes, and the new one is shown in the next frame.
    engine::GameObject& object = piece->gameObject();
    for (engine::GameObject* child : object.children())
        if (child->name() == "marker") engine::Destroy(*child);
    piece->spawn = false;
}

// Chooses the theme the next level scene is dressed in, as the theme list does.
void themeCommand(const Args& a) {
    engine::ScriptDriver::expectArgs(a, 1, "theme N");
    const int theme = engine::ScriptDriver::intArg(a, 0, "theme number");
    if (theme < 0 || theme >= PlayerInfo::kThemeCount)
        throw ScriptError("theme must be 0 to " + std::to_string(PlayerInfo::kThemeCount - 1));
    PlayerInfo::currLoadedtheme = theme;
}

void writeObjectList(engine::JsonWriter& json, const ObjectList& list) {
    json.beginArray();
    for (const auto& entry : list) {
        const Fruit* f = fruitOf(entry);
        if (!f) {
            json.null();
            continue;
        }
        json.beginArray().value(static_cast<int>(f->positionMap.x)).value(static_cast<int>(f->positionMap.y)).endArray();
    }
    json.endArray();
}

void writeGlobal(engine::JsonWriter& json) {
    json.beginObject();
    json.key("level").value(GlobalValues::level);
    json.key("Maps").value(static_cast<int>(GlobalValues::Maps ? GlobalValues::Maps->size() : 0));
    json.key("TargetScore").value(GlobalValues::TargetScore);
    json.key("LimitTime").value(GlobalValues::LimitTime);
    json.key("FruitCollect").beginArray();
    for (int colour : *GlobalValues::FruitCollect) json.value(colour);
    json.endArray();
    json.key("FreezeFruit").value(GlobalValues::FreezeFruit);
    json.key("TypePower1").value(GlobalValues::TypePower1);
    json.key("TypePower2").value(GlobalValues::TypePower2);
    json.key("TypePower3").value(GlobalValues::TypePower3);
    json.key("BestScore").value(GlobalValues::BestScore);
    json.key("Score").value(GlobalValues::Score);
    json.key("Stars").value(GlobalValues::Stars);
    json.key("Countdown").value(GlobalValues::Countdown);
    json.key("cdstart").value(GlobalValues::cdstart);
    json.key("isPause").value(GlobalValues::isPause);
    json.key("isGameoverUI").value(GlobalValues::isGameoverUI);
    json.key("isWinUI").value(GlobalValues::isWinUI);
    json.key("FruitMap").value(static_cast<int>(GlobalValues::FruitMap.size()));
    json.key("FruitSelect").value(static_cast<int>(GlobalValues::FruitSelect.size()));
    json.key("Lines").value(static_cast<int>(GlobalValues::Lines.size()));
    json.endObject();
}

void writeBoard(engine::JsonWriter& json) {
    json.beginArray();
    for (const auto& entry : GlobalValues::FruitMap) {
        const Fruit* f = fruitOf(entry);
        if (!f) continue;
        const engine::Vec3 at = f->transform().position();
        json.beginObject();
        json.key("col").value(static_cast<int>(f->positionMap.x));
        json.key("row").value(static_cast<int>(f->positionMap.y));
        json.key("type").value(f->type);
        json.key("kind").value(f->FruitPower);
        json.key("selected").value(f->isSelected);
        json.key("destroy").value(f->isDestroy);
        json.key("x").value(at.x);
        json.key("y").value(at.y);
        json.key("speed").value(f->speed);
        json.endObject();
    }
    json.endArray();
}

void writeLines(engine::JsonWriter& json) {
    json.beginArray();
    for (const auto& entry : GlobalValues::Lines) {
        const engine::GameObject* line = entry.get();
        if (!line) {
            json.null();
            continue;
        }
        const engine::Vec3 at = line->transform().position();
        json.beginObject();
        json.key("x").value(at.x);
        json.key("y").value(at.y);
        json.key("angle").value(line->transform().localEulerAngles().z);
        json.endObject();
    }
    json.endArray();
}

void writeMap(engine::JsonWriter& json, const Map& m) {
    json.beginObject();
    json.key("Level").value(m.Level);
    json.key("TargetScore").value(m.TargetScore);
    json.key("LimitTime").value(m.LimitTime);
    json.key("Fruits").beginArray();
    for (int colour : m.Fruits) json.value(colour);
    json.endArray();
    json.key("Freeze").value(m.Freeze);
    json.key("Power1").value(m.Power1);
    json.key("Power2").value(m.Power2);
    json.key("Power3").value(m.Power3);
    json.key("Stars").value(m.Stars);
    json.key("Locked").value(m.Locked);
    json.key("HightScore").value(m.HightScore);
    json.endObject();
}

void writeMaps(engine::JsonWriter& json) {
    json.beginArray();
    for (const Map& m : *DataLoader::maps) writeMap(json, m);
    json.endArray();
}

void writePrefs(engine::JsonWriter& json) {
    json.beginObject();
    for (const auto& [key, value] : engine::preferences().values()) {
        json.key(key);
        std::visit([&](const auto& v) { json.value(v); }, value);
    }
    json.endObject();
}

}  // namespace

void setUpDriver(engine::ScriptDriver& driver) {
    driver.addCommand("pref", prefCommand);
    driver.addCommand("clock", clockCommand);
    driver.addCommand("level", [&driver](const Args& a) { levelCommand(driver, a); });
    driver.addCommand("drag", [&driver](const Args& a) { dragCommand(driver, a); });
    driver.addCommand("set-piece", setPieceCommand);
    driver.addCommand("theme", themeCommand);
    driver.addDumpField("prefs", writePrefs);
    driver.addDumpField("maps", writeMaps);
    driver.addDumpField("global", writeGlobal);
    driver.addDumpField("board", writeBoard);
    driver.addDumpField("chain", [](engine::JsonWriter& json) { writeObjectList(json, GlobalValues::FruitSelect); });
    driver.addDumpField("lines", writeLines);
}

void prepareProgress(const Options& options) {
    if (!options.dataDir.empty()) engine::setDataFolder(options.dataDir);
    // Head-less runs read a pinned wall clock, so two runs of one script see the same moments.
    if (options.headless) engine::wallClock().setFixed(engine::localTicksFromUnix(kHeadlessUnixTime, 0));
    std::string folder;
    if (engine::Status made = engine::createDataFolder(folder); !made.ok()) {
        engine::logError("cannot create the data folder " + folder + ": " + made.error +
                         "; settings will not be kept this time");
        engine::installPreferences(nullptr);
        return;
    }
    engine::installPreferences(std::make_unique<engine::Preferences>(folder + "/preferences.sqlite"));
}

bool startScene(engine::Engine& engine, const Options& options) {
    if (options.level > 0) {
        std::string error;
        if (!chooseLevel(options.level, error)) {
            std::cerr << "glimmerdrop: " << error << '\n';
            return false;
        }
        return engine.loadSceneNow("Play");
    }
    if (options.scene.empty()) return engine.loadSceneNow(engine.sceneName(0));
    if (engine.loadSceneNow(options.scene)) return true;
    std::cerr << "glimmerdrop: there is no scene named '" << options.scene << "'\n";
    return false;
}

void finishProgress() { engine::preferences().save(); }

}  // namespace glimmer
