#include "platform/services/Application.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/core/ChildProcess.h"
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

DesktopAddressOpener::DesktopAddressOpener(std::vector<std::string> handlerFolders)
    : handlerFolders_(std::move(handlerFolders)) {
    if (!handlerFolders_.empty()) return;
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    const std::string home = env("HOME");
    auto split = [](const std::string& list, std::vector<std::string>& out, const char* suffix) {
        std::size_t from = 0;
        while (from <= list.size()) {
            const std::size_t colon = std::min(list.find(':', from), list.size());
            if (colon > from) out.push_back(list.substr(from, colon - from) + suffix);
            from = colon + 1;
        }
    };
    const std::string configHome =
        !env("XDG_CONFIG_HOME").empty() ? env("XDG_CONFIG_HOME") : home + "/.config";
    handlerFolders_.push_back(configHome);
    split(!env("XDG_CONFIG_DIRS").empty() ? env("XDG_CONFIG_DIRS") : "/etc/xdg", handlerFolders_, "");
    const std::string dataHome =
        !env("XDG_DATA_HOME").empty() ? env("XDG_DATA_HOME") : home + "/.local/share";
    handlerFolders_.push_back(dataHome + "/applications");
    split(!env("XDG_DATA_DIRS").empty() ? env("XDG_DATA_DIRS") : "/usr/local/share:/usr/share",
          handlerFolders_, "/applications");
}

bool DesktopAddressOpener::hasSchemeHandler(std::string_view scheme) const {
    const std::string wanted = "x-scheme-handler/" + std::string(scheme);
    for (const std::string& folder : handlerFolders_) {
        for (const char* name : {"/mimeapps.list", "/defaults.list", "/mimeinfo.cache"}) {
            std::ifstream in(folder + name);
            std::string line;
            while (std::getline(in, line)) {
                const auto at = line.find(wanted);
                // The key itself, "x-scheme-handler/market=...", with a handler after it.
                if (at == 0 && line.size() > wanted.size() && line[wanted.size()] == '=' &&
                    line.find_first_not_of(" \t;", wanted.size() + 1) != std::string::npos)
                    return true;
            }
        }
    }
    return false;
}

Status DesktopAddressOpener::fallBack(const std::string& url, const char* toast, std::string why) {
    copied_ = url;
    setClipboardText(url);
    showToast(toast);
    return Status::unavailable(std::move(why) + "; copied it to the clipboard");
}

Status DesktopAddressOpener::open(const std::string& url) {
    // With nothing to take a store link, xdg-open would fail out of sight; the player keeps the link.
    if (startsWith(url, "market://") && !hasSchemeHandler("market")) {
        return fallBack(url, kStoreToast, "this desktop has no handler for store links");
    }
    // xdg-open is not waited for; those that have finished since the last call are reaped here, so
    // none lingers as a zombie and no process-wide signal setting is changed.
    static std::vector<pid_t> started;
    std::erase_if(started, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    // xdg-open's own messages (no browser, say) stay on our terminal; it gets nothing else of ours.
    ChildStart start;
    start.argv = {"xdg-open", url};
    start.output = ChildOutput::Inherit;
    Result<pid_t> pid = startChild(start);
    if (!pid.ok()) {
        return fallBack(url, startsWith(url, "market://") ? kStoreToast : kLinkToast,
                        "xdg-open could not be started (" + pid.error() + ")");
    }
    started.push_back(pid.value());
    return Status::success();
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
