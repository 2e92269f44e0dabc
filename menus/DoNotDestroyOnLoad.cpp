/*
 * Marks its object in Awake to survive later scene loads.
 */
#include "menus/DoNotDestroyOnLoad.h"

#include "platform/Engine.h"

namespace glimmer {

void DoNotDestroyOnLoad::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace glimmer
