// The system's address opener on the desktop: xdg-open, started without a shell. The browser's is
// DesktopAddressOpener.web.cpp.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/core/ChildProcess.h"
#include "platform/services/Application.h"

namespace engine {
namespace {}  // namespace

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

Status DesktopAddressOpener::open(const std::string& url) {
    // With nothing to take a store link, xdg-open would fail out of sight; the player keeps the link.
    if (isStoreAddress(url) && !hasSchemeHandler("market")) {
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
        return fallBack(url, isStoreAddress(url) ? kStoreToast : kLinkToast,
                        "xdg-open could not be started (" + pid.error() + ")");
    }
    started.push_back(pid.value());
    return Status::success();
}

}  // namespace engine
