#include "menus/mainmenu/MenuRules.h"

#include <cmath>
#include <cstdio>

namespace glimmer {

std::string twoDigits(double value) {
    if (!std::isfinite(value)) return "00";
    const long long whole = std::llround(value);
    char text[32];
    std::snprintf(text, sizeof text, whole < 0 ? "-%02lld" : "%02lld", whole < 0 ? -whole : whole);
    return text;
}

float loadingBarStep(float fill, float scaledSeconds) {
    if (fill < 1.0f) {
        fill += scaledSeconds * 0.3f;
        if (std::fmod(fill, 2.0f) == 0.0f) fill += 0.2f;
    }
    return fill;
}

std::string loadingPercentText(float fill) {
    return twoDigits(static_cast<double>(fill) * 100.0) + "%";
}

}  // namespace glimmer
