/*
 * Settles the question by precedence: the forced flag, then a stored preference, then the desktop
 * if followed, where no answer counts as no.
 */
#include "board/ReducedMotion.h"

#include "platform/services/DesktopMotion.h"
#include "platform/store/Preferences.h"

namespace glimmer {

bool ReducedMotion::on() {
    if (forced) return true;
    engine::Preferences& prefs = engine::preferences();
    if (prefs.hasKey("ReducedMotion")) return prefs.getInt("ReducedMotion", 0) == 1;  // the player's own word
    return followDesktop && engine::desktopWantsLessMotion().value_or(false);
}

}  // namespace glimmer
