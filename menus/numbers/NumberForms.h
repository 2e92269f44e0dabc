#pragma once
// The number forms the screens share: the main menu's loading percentage, the level popup's level and
// best score, the theme list's countdown. Kept below all three so none has to reach another for it.
#include <string>

namespace glimmer {

/// The number rounded to the nearest whole (halves away from zero) and written with at least two
/// digits: 0 -> "00", 7 -> "07", 1234 -> "1234", -3 -> "-03".
std::string twoDigits(double value);

}  // namespace glimmer
