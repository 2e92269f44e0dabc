/*
 * Times the splash, starts the fade to covered and then loads the menu, finding the fader by its
 * object's name.
 */
#include "menus/sceneflow/loadingwait.h"

#include "menus/sceneflow/Fading.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace glimmer {

void loadingwait::Start() {
    StartCoroutine(LoadLevelByFade());
}

engine::Routine loadingwait::LoadLevelByFade() {
    co_await engine::waitSeconds(splashSeconds);
    // Stays 0 when the object or its fader is not found, so a scene without one still reaches the
    // menu.
    float fadeSeconds = 0;
    engine::GameObject* screen = engine::Engine::current().find("ScaleScreen");
    if (Fading* fader = screen ? screen->get<Fading>() : nullptr)
        fadeSeconds = fader->BeginFade(1);
    else
        engine::logWarning("splash: no fader on \"ScaleScreen\"; loading the menu without a fade");
    co_await engine::waitSeconds(fadeSeconds);
    engine::Engine::current().loadScene("welcome");
}

}  // namespace glimmer
