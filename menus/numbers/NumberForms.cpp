/*
 * Writes a number as whole-number text, with 00 standing for NaN and infinity.
 */
#include "menus/numbers/NumberForms.h"

#include <cmath>
#include <cstdio>

namespace glimmer {

std::string twoDigits(double value) {
    if (!std::isfinite(value)) return "00";
    const long long whole = std::llround(value);
    char text[32];
    // The sign is written apart because %02lld counts it in the width: -3 would stay -3.
    std::snprintf(text, sizeof text, whole < 0 ? "-%02lld" : "%02lld", whole < 0 ? -whole : whole);
    return text;
}

}  // namespace glimmer
