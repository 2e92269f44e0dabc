#pragma once
// Whether the desktop asks programs for less motion. SDL 2 does not tell; GNOME (and the desktops that
// share its settings) keep it in the interface settings' enable-animations key, read here through GIO's
// settings, whose library is opened at the first question (a start does not load it). GIO aborts on a
// schema it does not know, so the schema is looked up first: a desktop without it (KDE, a bare X server)
// says nothing. The page's twin says nothing either: the page passes the browser's own wish as
// --reduced-motion.
#include <optional>

namespace engine {

/// True when the desktop has turned animations off, false when they are on, empty when it does not
/// say. The setting is read at the first call only (about a millisecond); later changes are not seen.
/// Main thread.
std::optional<bool> desktopWantsLessMotion();

}  // namespace engine
