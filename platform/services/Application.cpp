#include "platform/services/Application.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceSlot.h"
#include "platform/services/Share.h"

namespace engine {
namespace {

ServiceSlot<AddressOpener, DesktopAddressOpener>& installed() {
    static ServiceSlot<AddressOpener, DesktopAddressOpener> opener;
    return opener;
}

// Schemes compare without regard to case, as addresses are written.
bool startsWith(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The code point of the UTF-8 sequence at `text[i]`, advancing `i`; -1 for a byte that starts none.
long nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80                    ? 1
                 : lead >= 0xc2 && lead <= 0xdf ? 2
                 : lead >= 0xe0 && lead <= 0xef ? 3
                 : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                : 0;
    if (length == 0 || i + length > text.size()) return -1;
    long code = length == 1 ? lead : lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return -1;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    // Over-long forms, surrogates and codes past U+10FFFF are no characters.
    static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return -1;
    i += static_cast<std::size_t>(length);
    return code;
}

// Characters that make an address read differently from what it opens: controls (C0, DEL, C1), the
// blank, the line and paragraph separators, and the bidirectional controls that reorder what is shown.
bool misleadingCharacter(long code) {
    return code <= 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x061c || code == 0x200e ||
           code == 0x200f || (code >= 0x2028 && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

bool isStoreAddress(std::string_view url) {
    return startsWith(url, "market://");
}

Status DesktopAddressOpener::fallBack(const std::string& url, const char* toast, std::string why) {
    copied_ = url;
    setClipboardText(url);
    showToast(toast);
    return Status::unavailable(std::move(why) + "; copied it to the clipboard");
}

bool isOpenableAddress(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (startsWith(url, scheme)) rest = url.substr(scheme.size());
    }
    if (rest.empty()) return false;
    for (std::size_t i = 0; i < url.size();) {
        const long code = nextCodePoint(url, i);
        if (code < 0 || misleadingCharacter(code)) return false;
    }
    return true;
}

void Application::OpenURL(std::string_view url) {
    const std::string address(url);
    if (!isOpenableAddress(address)) {
        logWarning("refused to open '" + address + "': only http, https and market links are opened");
        return;
    }
    log("opening " + address);
    if (const Status opened = opener().open(address); !opened.ok())
        logWarning("couldn't open " + address + ": " + opened.error);
}

void Application::Quit() {
    log("quit");
    Engine::current().requestQuit();
}

void Application::installOpener(std::unique_ptr<AddressOpener> opener) {
    installed().install(std::move(opener));
}

AddressOpener& Application::opener() {
    return installed().get();
}

}  // namespace engine
