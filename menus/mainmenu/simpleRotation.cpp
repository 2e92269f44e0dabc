/*
 * Covers a panel with a turning icon for a set time, then uncovers it. Enabling the component
 * raises isLoaderActive and starts the timed routine; Update turns the icon only while that flag
 * is up. The routine lowers the flag last, after the screens have been switched.
 */
#include "menus/mainmenu/simpleRotation.h"

#include <cmath>

#include "levels/map/MapUI.h"
#include "rewards/ThemeSelectionScript.h"

namespace glimmer {
namespace {

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace

void simpleRotation::OnEnable() {
    isLoaderActive = true;
    show(loadingScreen, true);
    StartCoroutine(waitForLoading());
}

void simpleRotation::Update() {
    if (!isLoaderActive) return;
    if (engine::GameObject* icon = _mainIcon.get()) {
        engine::Vec3 angles = icon->transform().localEulerAngles();
        angles.z += _oneStepAngle;
        // fmod drops whole turns and keeps the sign, so -366 becomes -6: the icon looks the same
        // and the angle stays bounded.
        if (angles.z > 360 || angles.z < -360) angles.z = std::fmod(angles.z, 360.0f);
        icon->transform().setLocalEulerAngles(angles);
    }
}

// A missing list or map object counts as not ready, so the wait is kept.
bool simpleRotation::nothingToPrepare() const {
    if (screenType == loadingType::ThemesLoading) {
        const ThemeSelectionScript* list = ThemeSelectionScript::instance.get();
        return list && list->totalAdButtons > 0;
    }
    const engine::GameObject* maps = mapsObject.get();
    return maps && maps->getInChildren<MapUI>(true) != nullptr;
}

engine::Routine simpleRotation::waitForLoading() {
    // The zero goes into the member itself, so later runs skip the wait without depending on this
    // check.
    if (nothingToPrepare()) waitTime = 0;
    co_await engine::waitSeconds(waitTime);
    show(enableScreenObject, true);
    show(loadingScreen, false);
    show(disableScreenObject, false);
    isLoaderActive = false;
}

}  // namespace glimmer
