#pragma once
// WindowIdentity: how the desktop recognises the program's window, from the app identity. The class
// must be known before SDL opens its video driver (SDL reads it then); the icon is set on the made window.
struct SDL_Window;

namespace engine {

/// Names the window class (AppIdentity::windowClass) for SDL's X11 and Wayland drivers, unless the player
/// set SDL_VIDEO_X11_WMCLASS / SDL_VIDEO_WAYLAND_WMCLASS themselves. Call before the video subsystem starts.
void nameWindowClass();
/// Sets the window's icon from AppIdentity::windowIcon; a missing or unreadable picture is logged once and
/// the window keeps the desktop's default icon.
void setWindowIcon(SDL_Window* window);

}  // namespace engine
