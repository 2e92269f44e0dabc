/*
 * Plays the click sound, then opens the tile's address; an empty address only gives the sound.
 */
#include "rewards/AddSelectionButton.h"

#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/services/Application.h"

namespace glimmer {

void AddSelectionButton::openStoreUrl() {
    playClick(buttonClickAudioSource.get());
    if (!adUrl.empty()) engine::Application::OpenURL(adUrl);
}

}  // namespace glimmer
