/*
 * Asks for the scene at buildIndex as soon as it starts.
 */
#include "menus/LoadSceneOnStart.h"

#include "platform/Engine.h"

namespace glimmer {

void LoadSceneOnStart::Start() { engine::SceneManager::LoadScene(buildIndex); }

}  // namespace glimmer
