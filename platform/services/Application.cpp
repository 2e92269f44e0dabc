#include "platform/services/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace engine {
namespace {

std::unique_ptr<AddressOpener>& installed() {
    static std::unique_ptr<AddressOpener> opener = std::make_unique<DesktopAddressOpener>();
    return opener;
}

// Schemes compare without regard to case, as addresses are written.
bool startsWith(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isOpenableAddress(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (startsWith(url, scheme)) rest = url.substr(scheme.size());
    }
    if (rest.empty()) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool DesktopAddressOpener::open(const std::string& url) {
    // xdg-open is not waited for; those that have finished since the last call are reaped here, so
    // none lingers as a zombie and no process-wide signal setting is changed.
    static std::vector<pid_t> started;
    std::erase_if(started, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    pid_t pid = 0;
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        logWarning("couldn't open " + url + ": xdg-open could not be started");
        return false;
    }
    started.push_back(pid);
    return true;
}

void Application::OpenURL(std::string_view url) {
    const std::string address(url);
    if (!isOpenableAddress(address)) {
        logWarning("refused to open '" + address + "': only http, https and market links are opened");
        return;
    }
    log("opening " + address);
    opener().open(address);
}

void Application::Quit() {
    log("quit");
    Engine::current().requestQuit();
}

void Application::installOpener(std::unique_ptr<AddressOpener> opener) {
    installed() = opener ? std::move(opener) : std::make_unique<DesktopAddressOpener>();
}

AddressOpener& Application::opener() { return *installed(); }

}  // namespace engine
