#pragma once
// The display's real window (the sdl backend), made by Display::create: WindowDisplay.cpp on the
// desktop, WindowDisplay.web.cpp (the page's canvas) in the browser.
#include <memory>

#include "platform/render/Display.h"

namespace engine {

/// Opens the window; throws DisplayError when it cannot.
std::unique_ptr<Display> makeWindowDisplay(const EngineConfig& config);

}  // namespace engine
