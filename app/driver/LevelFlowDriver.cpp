/*
 * Exposes the state of a running level to script dumps: the controller's outcome, time and score,
 * the screens now visible, the level list in play and the clipboard. The writers read live objects
 * and write null when the object behind a field does not exist, so a dump can be taken in any
 * scene. The level list writer is shared with the "maps" field, which gives both lists the same
 * record layout.
 */
#include "app/driver/LevelFlowDriver.h"

#include <memory>

#include "board/GlobalValues.h"
#include "flow/GameOver.h"
#include "flow/RatePrompt.h"
#include "platform/core/GameObject.h"
#include "platform/services/Share.h"

namespace glimmer {
namespace {

// An unset reference counts as not shown. The test is on the whole hierarchy, so a screen that is
// switched on under a hidden parent is not shown either.
bool shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

void writeController(engine::JsonWriter& json) {
    GameOver* c = GameOver::instane.get();
    if (!c) {
        json.null();
        return;
    }
    json.beginObject();
    // The controller's own fields and the shared GlobalValues are mixed in one record, so a script
    // can compare what the controller has decided with the score and countdown it worked from.
    json.key("currStarCount").value(c->currStarCount);
    json.key("gameover").value(c->gameover);
    json.key("isGameWon").value(c->isGameWon);
    json.key("timeLabel").value(c->timeLabelText());
    json.key("barColour").value(barColourName(c->barColourNow));
    // Without a slider both numbers are written as 0, so a sliderMax of 0 can mean that there is
    // no slider.
    json.key("sliderValue").value(c->scoreSlider ? c->scoreSlider->value() : 0.0f);
    json.key("sliderMax").value(c->scoreSlider ? c->scoreSlider->maxValue() : 0.0f);
    json.key("maxTime").value(c->maxTime);
    json.key("countdown").value(GlobalValues::Countdown);
    json.key("score").value(GlobalValues::Score);
    json.key("stars").value(GlobalValues::Stars);
    json.key("winScreen").value(shown(c->WinUI));
    json.key("loseScreen").value(shown(c->GameOverUI));
    json.key("tutorial").value(shown(c->tutorialScreen));
    json.key("ratePrompt").value(c->ratePrompt && shown(c->ratePrompt->windowRateMeScreen));
    // True only if there is at least one button and every one exists and is switched on itself.
    // Starting from true for an empty list would report end buttons that are not there. With two
    // buttons on and one off the result is false.
    bool buttons = !c->buttonsUI.empty();
    for (const auto& b : c->buttonsUI) buttons = buttons && b && b->activeSelf();
    json.key("endButtons").value(buttons);
    json.endObject();
}

}  // namespace

// A null list gives null and an empty list gives [], so a script can tell "not loaded" from "no
// levels".
void writeMapList(engine::JsonWriter& json, const MapList* maps) {
    if (!maps) {
        json.null();
        return;
    }
    json.beginArray();
    for (const Map& m : *maps) {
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
    json.endArray();
}

void addLevelFlowDriver(engine::ScriptDriver& driver) {
    driver.addDumpField("controller", writeController);
    driver.addDumpField("playMaps",
                        [](engine::JsonWriter& json) { writeMapList(json, GlobalValues::Maps.get()); });
    driver.addDumpField("clipboard", [](engine::JsonWriter& json) {
        // Only the desktop share service has a clipboard to read; with another service the cast
        // gives null and so does the field.
        auto* desktop = dynamic_cast<engine::DesktopShare*>(&engine::shareService());
        if (desktop)
            json.value(desktop->clipboard());
        else
            json.null();
    });
}

}  // namespace glimmer
