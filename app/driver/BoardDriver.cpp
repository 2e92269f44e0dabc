/*
 * Lets a script play on the board by grid place and read the play state back as JSON. The commands
 * find a piece by scanning GlobalValues::FruitMap, the list the board dump also walks, so a place
 * read from a dump can name a piece in a command. A drag turns places into screen points and feeds
 * them to the engine's pointer while running frames; set-piece changes the piece directly and runs
 * no frame. Bad arguments throw ScriptError before the pointer or the board is touched.
 */
#include "app/driver/BoardDriver.h"

#include <utility>
#include <vector>

#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace glimmer {
namespace {

using Args = engine::ScriptDriver::Args;
using engine::ScriptError;

// Scans the whole list and returns the first match, or null for an empty place. Pieces marked
// isDestroy are skipped because they can still be in the list. The exact float comparison works
// when positionMap holds whole numbers, which is how grid places are given here.
Fruit* pieceAtPlace(int column, int row) {
    for (const auto& entry : GlobalValues::FruitMap) {
        Fruit* f = fruitOf(entry);
        if (f && !f->isDestroy && f->positionMap.x == static_cast<float>(column) &&
            f->positionMap.y == static_cast<float>(row))
            return f;
    }
    return nullptr;
}

// Splits at the first comma, so "3,4" becomes the parts "3" and "4", read as column 3 and row 4.
// The parts go through intArg so that a bad number is reported under the name of its half.
std::pair<int, int> placeArg(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) throw ScriptError("a grid place is C,R, not '" + text + "'");
    const Args parts{text.substr(0, comma), text.substr(comma + 1)};
    return {engine::ScriptDriver::intArg(parts, 0, "column"), engine::ScriptDriver::intArg(parts, 1, "row")};
}

// Aims at the piece's world position as the main camera shows it now; the result goes stale once
// the piece or the camera moves.
engine::Vec2 screenPointOf(const Fruit& piece) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw ScriptError("the scene has no camera to aim the pointer with");
    return camera->worldToScreen(piece.transform().position());
}

// Press on the first place, pass over the others two frames apart (a finger at 60 fps touches each
// piece for a frame or two), release on the last.
void dragCommand(engine::ScriptDriver& driver, const Args& a) {
    if (a.empty()) throw ScriptError("usage: drag C,R [C,R ...]");
    // Every place is resolved before the pointer is pressed, so a wrong place late in the list
    // cannot leave a drag half done with the pointer down. It also means the path is fixed at the
    // start: pieces that move during the drag are not followed.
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
    // Starts at 1 because the press already covered the first place. Three places take 2 + 2 + 2
    // frames and one more for the release, 7 in all; a single place skips this loop and is pressed
    // and released in 3 frames.
    for (std::size_t i = 1; i < points.size(); ++i) {
        eng.injectPointer(false, false, points[i]);
        eng.frame();
        eng.frame();
    }
    // The release needs a frame of its own, or the game would not have handled it when the next
    // command runs.
    eng.injectPointer(false, true, points.back());
    eng.frame();
}

// All checks come before the first change, so a command that fails leaves the piece as it was. The
// order matters when adding a check: put it above the call to redress.
void setPieceCommand(engine::ScriptDriver& driver, const Args& a) {
    engine::ScriptDriver::expectArgs(a, 4, "set-piece C R TYPE KIND");
    const int column = engine::ScriptDriver::intArg(a, 0, "column");
    const int row = engine::ScriptDriver::intArg(a, 1, "row");
    const int type = engine::ScriptDriver::intArg(a, 2, "type");
    const int kind = engine::ScriptDriver::intArg(a, 3, "kind");
    // The colour range is decided by isColourType; the message repeats it as text, so the two have
    // to be changed together.
    if (!isColourType(type)) throw ScriptError("type must be 1 to 7, not " + a[2]);
    if (kind < -1 || kind > 3) throw ScriptError("kind must be -1 (frozen) or 0 to 3, not " + a[3]);
    Fruit* piece = pieceAtPlace(column, row);
    if (!piece) throw ScriptError("no piece at " + a[0] + "," + a[1]);
    fruitSpawn* board = driver.engine().activeScene().findObjectOfType<fruitSpawn>();
    if (!board) throw ScriptError("there is no board in this scene");
    board->redress(*piece, type);
    piece->FruitPower = kind;
    // A new kind shows its own marker: the old one goes, and the new one is shown in the next frame.
    engine::GameObject& object = piece->gameObject();
    // Markers are found by name among the direct children only, so a marker nested deeper would
    // stay.
    for (engine::GameObject* child : object.children())
        if (child->name() == "marker") engine::Destroy(*child);
    piece->spawn = false;
    // The ice follows the kind on screen too: a frozen piece made plain loses it at once (the selection
    // look only ever shows it, for frozen pieces).
    if (kind != kFrozen)
        if (engine::GameObject* ice = piece->FruitPowerEffect[Fruit::kFrozenOverlay].get())
            ice->setActive(false);
}

// Chooses the theme the next level scene is dressed in, as the theme list does.
void themeCommand(const Args& a) {
    engine::ScriptDriver::expectArgs(a, 1, "theme N");
    const int theme = engine::ScriptDriver::intArg(a, 0, "theme number");
    if (theme < 0 || theme >= PlayerInfo::kThemeCount)
        throw ScriptError("theme must be 0 to " + std::to_string(PlayerInfo::kThemeCount - 1));
    // Only the stored choice changes here; a level scene that is already loaded keeps its look
    // until the next one is loaded.
    PlayerInfo::currLoadedtheme = theme;
}

// An entry that no longer leads to a piece is written as null instead of being left out, so array
// positions match list positions. A chain of three whose middle piece is gone reads
// [[2,3],null,[2,5]].
void writeObjectList(engine::JsonWriter& json, const ObjectList& list) {
    json.beginArray();
    for (const auto& entry : list) {
        const Fruit* f = fruitOf(entry);
        if (!f) {
            json.null();
            continue;
        }
        json.beginArray()
            .value(static_cast<int>(f->positionMap.x))
            .value(static_cast<int>(f->positionMap.y))
            .endArray();
    }
    json.endArray();
}

void writeGlobal(engine::JsonWriter& json) {
    json.beginObject();
    json.key("level").value(GlobalValues::level);
    // A missing level list counts as 0 here, the same as an empty one; the "playMaps" field tells
    // them apart, with null for a missing list.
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
    // The three list sizes count raw entries, including those that no longer lead to an object, so
    // FruitMap can be larger than the number of records in the "board" field.
    json.key("FruitMap").value(static_cast<int>(GlobalValues::FruitMap.size()));
    json.key("FruitSelect").value(static_cast<int>(GlobalValues::FruitSelect.size()));
    json.key("Lines").value(static_cast<int>(GlobalValues::Lines.size()));
    json.endObject();
}

// Unlike pieceAtPlace, this also writes pieces marked isDestroy, with the mark as "destroy". Two
// records can therefore share a place, and a command given that place picks one that is not
// marked.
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

// Keeps null for a line object that is gone, so the records stay in step with GlobalValues::Lines.
// The position is in world space, while the angle is the line's local rotation about z.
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

}  // namespace

// The lambdas hold the driver by reference because these commands need its engine, so the driver
// must stay alive and in place for as long as they can be called.
void addBoardDriver(engine::ScriptDriver& driver) {
    driver.addCommand("drag", [&driver](const Args& a) { dragCommand(driver, a); });
    driver.addCommand("set-piece", [&driver](const Args& a) { setPieceCommand(driver, a); });
    driver.addCommand("theme", themeCommand);
    driver.addDumpField("global", writeGlobal);
    driver.addDumpField("board", writeBoard);
    driver.addDumpField("chain",
                        [](engine::JsonWriter& json) { writeObjectList(json, GlobalValues::FruitSelect); });
    driver.addDumpField("lines", writeLines);
}

}  // namespace glimmer
