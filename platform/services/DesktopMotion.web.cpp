// The page passes the browser's prefers-reduced-motion as --reduced-motion; nothing to read here.
#include "platform/services/DesktopMotion.h"

namespace engine {

std::optional<bool> desktopWantsLessMotion() {
    return std::nullopt;
}

}  // namespace engine
