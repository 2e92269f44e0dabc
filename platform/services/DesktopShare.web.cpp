// Sharing in the browser: the Web Share API (the phone's own share sheet) where the browser has it;
// elsewhere, or when the sheet cannot open, the desktop's way: the clipboard and the toast.
#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/services/Share.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, writeClipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn("the clipboard refused the text: " + e);
    });
    return 1;
});
// clang-format on

// 1 when the share sheet was asked for; a refusal other than the player closing it falls back to the
// clipboard (engine_share_fell_back).
// clang-format off
EM_JS(int, openShareSheet, (const char* title, const char* text), {
    if (!navigator.share) return 0;
    var data = {title : UTF8ToString(title), text : UTF8ToString(text)};
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    try {
        navigator.share(data).catch(function(e) {
            if (e && e.name !== "AbortError") Module._engine_share_fell_back();
        });
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::string& lastShared() {
    static std::string text;
    return text;
}

}  // namespace

bool setClipboardText(const std::string& text) {
    if (writeClipboard(text.c_str()) != 0) return true;
    logWarning("the browser has no clipboard for the page");
    return false;
}

void DesktopShare::share(const ShareRequest& request) {
    clipboard_ = clipboardTextOf(request);
    lastShared() = clipboard_;
    if (openShareSheet(request.title.c_str(), (request.subject + "\n" + request.text).c_str()) != 0) return;
    setClipboardText(clipboard_);
    showToast(kToastText);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void engine_share_fell_back() {
    engine::setClipboardText(engine::lastShared());
    engine::showToast(engine::DesktopShare::kToastText);
}
