// The system's address opener in the browser: a new tab through window.open. A store link has nothing
// to open it in a browser, and a blocked pop-up opens nothing: the link goes to the clipboard with the
// desktop's toast, so the player keeps it.
#include <emscripten.h>

#include <string>

#include "platform/services/Application.h"

namespace engine {
namespace {

// A blocked pop-up answers null. The opened page gets no hold on the game's (its opener is cut), which
// "noopener" would do too but then every answer is null.
// clang-format off
EM_JS(int, openInNewTab, (const char* url), {
    try {
        var opened = window.open(UTF8ToString(url), "_blank");
        if (!opened) return 0;
        opened.opener = null;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

DesktopAddressOpener::DesktopAddressOpener(std::vector<std::string> handlerFolders)
    : handlerFolders_(std::move(handlerFolders)) {}

bool DesktopAddressOpener::hasSchemeHandler(std::string_view scheme) const {
    return false;  // a page cannot ask which programs take which links
}

Status DesktopAddressOpener::open(const std::string& url) {
    if (isStoreAddress(url)) return fallBack(url, kStoreToast, "a browser has no handler for store links");
    if (openInNewTab(url.c_str()) == 0) return fallBack(url, kLinkToast, "the browser blocked the new tab");
    return Status::success();
}

}  // namespace engine
