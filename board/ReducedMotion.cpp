#include "board/ReducedMotion.h"

#include "platform/store/Preferences.h"

namespace glimmer {

bool ReducedMotion::on() {
    return forced || engine::preferences().getInt("ReducedMotion", 0) == 1;
}

}  // namespace glimmer
