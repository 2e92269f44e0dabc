/*
 * Checks an address, then passes it to whichever opener is installed for the process. Both openers
 * apply the same openableAddress() test first and log what they turn away, so a scripted run
 * accepts and refuses exactly what the desktop would.
 */
#include "platform/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace engine {
namespace {

// Only the text is lowered, so the prefix has to be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::unique_ptr<AddressOpener>& installed() {
    // Built on first use, so it does not depend on the order in which other statics are
    // initialised.
    static std::unique_ptr<AddressOpener> opener = std::make_unique<DesktopAddressOpener>();
    return opener;
}

bool refuse(const std::string& address) {
    logWarning("open address: refused '" + address + "'");
    return false;
}

}  // namespace

bool openableAddress(std::string_view address) {
    std::size_t rest = 0;
    for (std::string_view scheme : {"http://", "https://", "market://"})
        if (startsWithNoCase(address, scheme)) rest = scheme.size();
    if (rest == 0 || rest == address.size()) return false;
    // Compared as unsigned, so UTF-8 bytes from 0x80 up are not mistaken for control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool DesktopAddressOpener::open(const std::string& address) {
    if (!openableAddress(address)) return refuse(address);
    // The opener is not waited for; children that have finished are reaped at the next open, which
    // keeps zombies to a handful without touching the process's signal handling.
    static std::vector<pid_t> children;
    // waitpid gives 0 while a child still runs; its pid (now reaped) or -1 both mean there is
    // nothing left to track.
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    char program[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (const int error = posix_spawnp(&child, program, nullptr, nullptr, argv, environ); error != 0) {
        logWarning("open address: cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    children.push_back(child);
    return true;
}

bool ScriptedAddressOpener::open(const std::string& address) {
    if (!openableAddress(address)) return refuse(address);
    opened.push_back(address);
    return true;
}

AddressOpener& addressOpener() { return *installed(); }

void installAddressOpener(std::unique_ptr<AddressOpener> opener) {
    installed() = opener ? std::move(opener) : std::make_unique<DesktopAddressOpener>();
}

}  // namespace engine
