#include "platform/render/WindowIdentity.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "platform/core/AppIdentity.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// Big enough for a dock on a dense screen, small enough that the X property stays light (64 KB).
constexpr int kIconSide = 128;

SDL_Surface* loadIcon(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    const bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
    SDL_Surface* icon = svg ? IMG_LoadSizedSVG_RW(file, kIconSide, kIconSide) : IMG_Load_RW(file, 0);
    SDL_RWclose(file);
    return icon;
}

}  // namespace

void nameWindowClass() {
    const std::string& name = appIdentity().windowClass;
    if (name.empty()) return;
    // Not overwritten: the player's own choice wins.
    ::setenv("SDL_VIDEO_X11_WMCLASS", name.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", name.c_str(), 0);
}

void setWindowIcon(SDL_Window* window) {
    const AppIdentity& identity = appIdentity();
    if (window == nullptr || identity.windowIcon.empty()) return;
    const std::string path = identity.assetFolder + "/" + identity.windowIcon;
    SDL_Surface* icon = loadIcon(path);
    if (icon == nullptr) {
        logWarning("window icon " + path + " cannot be read (" + IMG_GetError() +
                   "); the desktop's is shown");
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace engine
