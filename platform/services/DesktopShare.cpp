// Sharing on the desktop: SDL's clipboard and the toast. The browser's is DesktopShare.web.cpp.
#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/services/Share.h"

namespace engine {

bool setClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        logWarning(std::string("the clipboard refused the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

void DesktopShare::share(const ShareRequest& request) {
    clipboard_ = clipboardTextOf(request);
    setClipboardText(clipboard_);
    showToast(kToastText);
}

}  // namespace engine
