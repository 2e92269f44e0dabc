#include "menus/sceneflow/DoNotDestroyOnLoad.h"

#include "platform/core/Engine.h"

namespace glimmer {

void DoNotDestroyOnLoad::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace glimmer
