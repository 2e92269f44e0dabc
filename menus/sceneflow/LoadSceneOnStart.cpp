/*
 * Leaves its own scene at once for the one at buildIndex.
 */
#include "menus/sceneflow/LoadSceneOnStart.h"

#include "platform/core/Engine.h"

namespace glimmer {

void LoadSceneOnStart::Start() {
    engine::Engine::current().loadScene(buildIndex);
}

}  // namespace glimmer
