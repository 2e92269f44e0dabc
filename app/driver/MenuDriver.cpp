/*
 * Drives the menus as a player would and reports what they show. A tap finds an active object by
 * name, works out where it lies on screen and sends a press and a release through the engine's
 * pointer, so the game's own hit testing decides what happens. A scroll sets the view's position
 * directly and runs one frame. The dump writers look up the menu, level map and theme objects
 * afresh each time and write null or empty values where an object or part is absent.
 */
#include "app/driver/MenuDriver.h"

#include <string>
#include <vector>

#include "levels/map/CameraMovement.h"
#include "levels/map/DataLoader.h"
#include "levels/map/MapUI.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/Preferences.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIRect.h"
#include "rewards/ThemeSelectionButton.h"

namespace glimmer {
namespace {

using Args = engine::ScriptDriver::Args;
using engine::ScriptError;

// Joins the words from "from" up to but not including "to", so a caller can leave off a trailing
// argument.
std::string joined(const Args& a, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

// The first active object named NAME, or the path FIRST/CHILD/... below the first active FIRST.
engine::GameObject* findActive(engine::Engine& engine, const std::string& name) {
    const std::size_t slash = name.find('/');
    // Without a slash, find gives npos and substr(0, npos) is the whole name, so plain names and
    // paths share the same search.
    const std::string head = name.substr(0, slash);
    // The active scene is searched first, so its object wins over one of the same name in the
    // persistent scene.
    for (engine::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& object : scene->objects()) {
            if (object->destroyed() || !object->activeInHierarchy() || object->name() != head) continue;
            if (slash == std::string::npos) return object.get();
            // If this FIRST has no active child at the path, the search goes on to the next active
            // object of that name instead of giving up.
            engine::GameObject* child = object->findChild(name.substr(slash + 1));
            if (child && child->activeInHierarchy()) return child;
        }
    }
    return nullptr;
}

// Where a press on the object lands: the centre of a UI element, or of a world object's collider.
engine::Vec2 screenCentre(const engine::GameObject& object, const std::string& name) {
    // A UI element is placed by its layout box and needs no camera. A box from (10, 20) to (30,
    // 60) has its centre at (20, 40), which toScreen then turns into screen coordinates.
    if (object.get<engine::UIRect>()) {
        const engine::UIPlacement p = engine::placementOf(object);
        const engine::Vec2 c{(p.box.min.x + p.box.max.x) / 2, (p.box.min.y + p.box.max.y) / 2};
        return p.toScreen.apply(c);
    }
    const auto* collider = object.get<engine::Collider2D>();
    if (!collider) throw ScriptError("'" + name + "' is neither a user-interface element nor has a collider");
    // A switched-off collider would not receive the press, so the script gets an error instead of
    // a tap that silently does nothing.
    if (!collider->isActiveAndEnabled()) throw ScriptError("the collider of '" + name + "' is switched off");
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw ScriptError("no camera shows '" + name + "'");
    // The collider's offset is in the object's local space; passing it through the transform
    // applies the object's position, rotation and scale before the camera projects it.
    const engine::Vec3 at =
        object.transform().transformPoint({collider->offset().x, collider->offset().y, 0});
    return camera->worldToScreen(at);
}

void tapCommand(engine::ScriptDriver& driver, const Args& a) {
    if (a.empty()) throw ScriptError("usage: tap NAME");
    const std::string name = joined(a, 0, a.size());
    engine::Engine& engine = driver.engine();
    engine::GameObject* object = findActive(engine, name);
    if (!object) throw ScriptError("no active object named '" + name + "'");
    const engine::Vec2 at = screenCentre(*object, name);
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    // The right and top limits are excluded: on a screen 720 wide, x = 719.5 is accepted and x =
    // 720 is refused.
    if (!(at.x >= 0 && at.y >= 0 && at.x < w && at.y < h))
        throw ScriptError("'" + name + "' is off screen (at " + std::to_string(static_cast<int>(at.x)) +
                          ", " + std::to_string(static_cast<int>(at.y)) + ")");
    // Press and release go into separate frames, so the game sees the button go down and then up.
    // Both use the point computed beforehand, even if the object moves in the first frame.
    engine.injectPointer(true, false, at);
    engine.frame();
    engine.injectPointer(false, true, at);
    engine.frame();
}

void scrollCommand(engine::ScriptDriver& driver, const Args& a) {
    if (a.size() < 2) throw ScriptError("usage: scroll NAME FRACTION (0 top, 1 bottom)");
    // The last word is the fraction and everything before it is the name, so "scroll Level List
    // 0.25" looks for "Level List".
    const std::string name = joined(a, 0, a.size() - 1);
    const double fraction = engine::ScriptDriver::numberArg(a, a.size() - 1, "scroll fraction");
    if (fraction < 0 || fraction > 1) throw ScriptError("scroll fraction must be between 0 and 1");
    engine::GameObject* object = findActive(driver.engine(), name);
    if (!object) throw ScriptError("no active object named '" + name + "'");
    auto* scroll = object->get<engine::ScrollRect>();
    if (!scroll) throw ScriptError("'" + name + "' is not a scroll view");
    const engine::Vec2 now = scroll->normalizedPosition();
    // The command counts from the top, while the view's normalized position is 1 at the top and 0
    // at the bottom, hence the flip: 0.25 becomes 0.75. The horizontal position is kept.
    scroll->setNormalizedPosition({now.x, static_cast<float>(1 - fraction)});
    driver.engine().frame();  // the view reports the move; whatever follows it catches up
}

bool shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

void writeMenu(engine::JsonWriter& json) {
    WelcomeUI* menu = WelcomeUI::instance.get();
    if (!menu) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("fill").value(menu->loadingBarSlider ? menu->loadingBarSlider->fillAmount : 0.0f);
    json.key("startLoadingCheck").value(menu->startLoadingCheck);
    json.key("winPreCloseActive").value(menu->winPreCloseActive);
    json.key("percent").value(menu->loadingPercentageText ? menu->loadingPercentageText->text
                                                          : std::string());
    json.key("shown").beginArray();
    // Each entry pairs the name written to the dump with the address of the menu's reference. The
    // names are what scripts compare against, and the "shown" array lists the visible ones in this
    // order.
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> panels[] = {
        {"loadingScreen", &menu->loadingScreen},
        {"mainMenuScreen", &menu->mainMenuScreen},
        {"themePreLoadingScreen", &menu->themePreLoadingScreen},
        {"themeSelectionScreen", &menu->themeSelectionScreen},
        {"levelSelectionScreen", &menu->levelSelectionScreen},
        {"levelsScreen", &menu->levelsScreen},
        {"levelbackground", &menu->levelbackground},
        {"spinWheelScreen", &menu->spinWheelScreen},
        {"windowPreClose", &menu->windowPreClose},
        {"SoundOnButton", &menu->soundButton[0]},
        {"SoundOffButton", &menu->soundButton[1]},
    };
    for (const auto& [name, ref] : panels)
        if (shown(*ref)) json.value(name);
    json.endArray();
    json.endObject();
}

// Returns the first position in MapSprite, or -1 when there is no sprite at all. Callers compare
// the result with fixed positions, so the order of MapSprite matters to the dump.
int spriteIndex(const DataLoader& loader, const engine::Sprite& sprite) {
    if (!sprite) return -1;
    for (std::size_t i = 0; i < loader.MapSprite.size(); ++i)
        if (loader.MapSprite[i] == sprite) return static_cast<int>(i);
    return -2;  // a sprite that is none of the map's
}

void writeLevelMap(engine::JsonWriter& json) {
    DataLoader* loader = DataLoader::Data.get();
    CameraMovement* camera = CameraMovement::mcamera.get();
    // The two objects are reported independently: with only one present, its part is still
    // written. Without a loader "buttons" is an empty array, and without a camera the "cameraY"
    // and "popup" keys are left out.
    if (!loader && !camera) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("enableclick").value(DataLoader::enableclick);
    if (camera) {
        json.key("cameraY").value(camera->transform().position().y);
        json.key("popup").beginObject();
        json.key("open").value(camera->isPopup);
        json.key("level").value(camera->currlevel);
        json.key("stars").value(camera->levelStars);
        json.key("highScore").value(camera->highScore);
        json.key("levelText").value(camera->levelText ? camera->levelText->text : std::string());
        json.key("scoreText").value(camera->scoreText ? camera->scoreText->text : std::string());
        int earned = 0;
        // Adds 1 for each popup image that shows star[0], the sprite counted as an earned star;
        // missing images add 0.
        for (const auto& image : camera->popUpStarImages) earned += image && image->sprite == camera->star[0];
        json.key("starsShown").value(earned);
        json.endObject();
    }
    json.key("buttons").beginArray();
    if (loader) {
        for (const auto& ref : loader->listmap) {
            const engine::GameObject* button = ref.get();
            if (!button) continue;
            const auto* ui = button->get<MapUI>();
            const auto& children = button->children();
            json.beginObject();
            json.key("name").value(button->name());
            json.key("level").value(ui ? ui->Level : 0);
            // The first child carries the button's face. A button without children, or whose first
            // child has no sprite renderer, gets sprite -1, the same as a renderer with no sprite.
            const auto* face = !children.empty() ? children[0]->get<engine::SpriteRenderer>() : nullptr;
            json.key("sprite").value(face ? spriteIndex(*loader, face->sprite) : -1);
            int earned = 0, empty = 0;
            // Children 2 to 4 are the star slots; the size check allows buttons with fewer
            // children. A slot showing sprite 3 counts as earned and sprite 4 as empty, so slots
            // with 3, 3, 4 give stars 2 and emptyStars 1. Other sprites count as neither.
            for (std::size_t k = 2; k < children.size() && k < 5; ++k)
                if (const auto* star = children[k]->get<engine::SpriteRenderer>()) {
                    const int index = spriteIndex(*loader, star->sprite);
                    earned += index == 3;
                    empty += index == 4;
                }
            json.key("stars").value(earned);
            json.key("emptyStars").value(empty);
            const auto* collider = button->get<engine::Collider2D>();
            // False both for a missing collider and for one that is switched off, the same
            // condition under which a tap on the button is refused.
            json.key("collider").value(collider && collider->isActiveAndEnabled());
            json.endObject();
        }
    }
    json.endArray();
    json.endObject();
}

void writeThemes(engine::JsonWriter& json) {
    std::vector<ThemeSelectionButton*> buttons;
    engine::Engine::current().activeScene().findObjectsOfType(buttons, true);
    json.beginArray();
    for (ThemeSelectionButton* b : buttons) {
        json.beginObject();
        json.key("id").value(b->themeId);
        json.key("unlocked").value(b->isThemeUnlocked);
        // Read from the stored preferences, not from the button, with 0 for a theme that has no
        // entry yet.
        json.key("notification")
            .value(engine::preferences().getInt("ThemeNotification_" + std::to_string(b->themeId), 0));
        // The timer text counts only while the locked panel is switched on; otherwise an empty
        // string is written, so text left over from an earlier countdown does not show up in the
        // dump.
        json.key("timer").value(b->themeUnlockTimerText && b->themeLockedPanel &&
                                        b->themeLockedPanel->activeSelf()
                                    ? b->themeUnlockTimerText->text
                                    : std::string());
        // The rate panel is tested first, so it is the one reported if both are shown; an empty
        // string means no offer.
        const char* offer = shown(b->themeUnlockedRatePanel)    ? "rate"
                            : shown(b->themeUnlockedSharePanel) ? "share"
                                                                : "";
        json.key("offer").value(offer);
        json.endObject();
    }
    json.endArray();
}

}  // namespace

void addMenuDriver(engine::ScriptDriver& driver) {
    driver.addCommand("tap", [&driver](const Args& a) { tapCommand(driver, a); });
    driver.addCommand("scroll", [&driver](const Args& a) { scrollCommand(driver, a); });
    driver.addDumpField("menu", writeMenu);
    driver.addDumpField("levelMap", writeLevelMap);
    driver.addDumpField("themes", writeThemes);
    driver.addDumpField("quit",
                        [&driver](engine::JsonWriter& json) { json.value(driver.engine().quitRequested()); });
}

}  // namespace glimmer
