/*
 * Handles button presses of an object that outlives scene changes. A level start goes through
 * shared state: the level number and the map list are put in GlobalValues first, then a coroutine
 * loads the play scene. The preference toggles read the stored value and write back its opposite.
 */
#include "levels/grid/ButtonActionController.h"

#include "board/GlobalValues.h"
#include "levels/map/DataLoader.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"

namespace glimmer {

// The static Click decides which instance stays: the first to wake claims it, and a later one
// destroys its own object.
void ButtonActionController::Awake() {
    if (!Click) {
        engine::Engine::current().dontDestroyOnLoad(gameObject());
        Click = this;
    } else if (Click.get() != this) {
        engine::Destroy(gameObject());
    }
}

void ButtonActionController::ClassicScene(int) {
    engine::Time::setTimeScale(1);
}

void ButtonActionController::ArcadeScene(int level) {
    // Started from outside the menu, the level map's list may not have been read yet.
    if (!DataLoader::maps || DataLoader::maps->empty()) DataLoader::loadLevelList();
    // Both values are set before the coroutine starts, so they are in place whenever the scene
    // loads.
    GlobalValues::level = level;
    GlobalValues::Maps = DataLoader::maps;
    StartCoroutine(LoadLevelWithoutClick("Play"));
}

void ButtonActionController::SelectMap(int mode) {
    if (mode == 1)
        engine::Engine::current().loadScene("MapScene");
    else
        HomeScene();
}

void ButtonActionController::HomeScene() {
    engine::Time::setTimeScale(1);
    engine::Engine::current().loadScene("HomeScene");
}

void ButtonActionController::BMusic(engine::Ref<engine::GameObject>) {
    engine::Preferences& store = engine::preferences();
    store.setInt("MUSIC", store.getInt("MUSIC", 0) == 1 ? 0 : 1);
}

void ButtonActionController::BSound(engine::Ref<engine::Image> image) {
    engine::Preferences& store = engine::preferences();
    const bool wasOn = store.getInt("SOUND", 0) == 1;
    store.setInt("SOUND", wasOn ? 0 : 1);
    // The look follows the new state: was on gives [2], was off gives [3].
    if (engine::Image* i = image.get()) i->sprite = ButtonSprite[wasOn ? 2 : 3];
}

}  // namespace glimmer
