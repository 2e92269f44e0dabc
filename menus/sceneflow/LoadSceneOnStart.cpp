#include "menus/sceneflow/LoadSceneOnStart.h"

#include "platform/core/Engine.h"

namespace glimmer {

void LoadSceneOnStart::Start() {
    engine::SceneManager::LoadScene(buildIndex);
}

}  // namespace glimmer
