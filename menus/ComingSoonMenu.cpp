/*
 * Asks the shared TraverseScreenScript for music 0, if there is one.
 */
#include "menus/ComingSoonMenu.h"

#include "menus/TraverseScreenScript.h"

namespace glimmer {

void ComingSoonMenu::Start() {
    if (auto* player = TraverseScreenScript::traverScreen.get()) player->playMusic(0);
}

}  // namespace glimmer
