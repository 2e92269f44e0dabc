/*
 * Asks the engine, on waking, to keep the component's object across scene loads.
 */
#include "menus/sceneflow/DoNotDestroyOnLoad.h"

#include "platform/core/Engine.h"

namespace glimmer {

void DoNotDestroyOnLoad::Awake() {
    engine::Engine::current().dontDestroyOnLoad(gameObject());
}

}  // namespace glimmer
