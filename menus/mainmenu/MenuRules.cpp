/*
 * Steps the loading bar and words its percentage, keeping no state.
 */
#include "menus/mainmenu/MenuRules.h"

#include <cmath>

#include "menus/numbers/NumberForms.h"

namespace glimmer {

float loadingBarStep(float fill, float scaledSeconds) {
    if (fill < 1.0f) {
        fill += scaledSeconds * 0.3f;
        // Tested after the growth, so a fill of 0 gets here only on a frame of zero seconds.
        if (std::fmod(fill, 2.0f) == 0.0f) fill += 0.2f;
    }
    return fill;
}

std::string loadingPercentText(float fill) {
    return twoDigits(static_cast<double>(fill) * 100.0) + "%";
}

}  // namespace glimmer
