#include "rewards/AddSelectionButton.h"

#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/services/Application.h"

namespace glimmer {

void AddSelectionButton::openStoreUrl() {
    engine::AudioSource* click = buttonClickAudioSource.get();
    if (TraverseScreenScript::isMusic && click && click->clip()) click->PlayOneShot(click->clip());
    if (!adUrl.empty()) engine::Application::OpenURL(adUrl);
}

}  // namespace glimmer
