/*
 * Plays a click and holds an action back until the clip has had time to sound, the click-and-load
 * form being the general routine with the load as its action.
 */
#include "menus/sceneflow/ClickThenLoad.h"

#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"

namespace glimmer {

float clickWaitSeconds(const engine::AudioSource* click, bool soundOn) {
    // With no sound to wait for, the action is not held back by a clip length.
    if (!soundOn || !click || !click->clip()) return 0.0f;
    return click->clip()->length();
}

void playClick(engine::AudioSource* click) {
    if (TraverseScreenScript::isMusic && click && click->clip()) click->PlayOneShot(click->clip());
}

engine::Routine PlayClickThen(engine::Ref<engine::AudioSource> click, std::function<void()> then) {
    const bool soundOn = TraverseScreenScript::isMusic;
    playClick(click.get());
    co_await engine::waitSeconds(clickWaitSeconds(click.get(), soundOn));
    // Calling an empty std::function would throw, so one is skipped.
    if (then) then();
}

engine::Routine PlayAudioClipAndLoadLevel(engine::Ref<engine::AudioSource> click, std::string levelName) {
    // The name is moved into the lambda because the load runs after this function has returned.
    return PlayClickThen(click, [name = std::move(levelName)] { engine::Engine::current().loadScene(name); });
}

engine::Routine LoadLevelWithoutClick(std::string levelName) {
    co_await engine::waitSeconds(0);
    engine::Engine::current().loadScene(levelName);
}

}  // namespace glimmer
