#pragma once
// The main menu's arithmetic: the loading bar's step and its percentage label (in the shared two-digit
// form, menus/numbers). Plain functions, tested without the engine.
#include <string>

namespace glimmer {

/// One frame of the loading bar: below 1 the fill grows by `scaledSeconds` x 0.3, and a fill still at
/// exactly 0 (the only value whose remainder by 2 is exactly 0 in practice) jumps by 0.2. At 1 or more
/// it stays.
float loadingBarStep(float fill, float scaledSeconds);

/// The percentage label of a fill: fill x 100 in the two-digit form, then "%" ("0%" is "00%").
std::string loadingPercentText(float fill);

}  // namespace glimmer
