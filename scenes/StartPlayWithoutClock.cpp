/*
 * Sets the shared cdstart flag when the component starts, nothing more.
 */
#include "scenes/StartPlayWithoutClock.h"

#include "board/GlobalValues.h"

namespace glimmer {

void StartPlayWithoutClock::Start() { GlobalValues::cdstart = true; }

}  // namespace glimmer
