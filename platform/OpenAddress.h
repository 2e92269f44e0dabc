#pragma once
// Opening an address outside the game: a store page or a web page. The desktop hands http, https and
// market links to xdg-open, started directly (never through a shell); tests and head-less runs install
// a scripted opener that records the addresses instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Whether an address may be handed to the system: http://, https:// or market:// followed by
/// something, with no control characters or blanks (letter case of the scheme ignored).
bool openableAddress(std::string_view address);

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    /// Opens `address`; false (and a log line) when it is refused or cannot be handed over.
    virtual bool open(const std::string& address) = 0;
};

/// Runs `xdg-open ADDRESS` through posix_spawnp and does not wait for it.
class DesktopAddressOpener final : public AddressOpener {
public:
    bool open(const std::string& address) override;
};

/// Records every address it is asked to open; refuses the same ones as the desktop.
class ScriptedAddressOpener final : public AddressOpener {
public:
    std::vector<std::string> opened;
    bool open(const std::string& address) override;
};

/// The process-wide opener; a DesktopAddressOpener until another is installed. Main thread only.
AddressOpener& addressOpener();
/// Makes `opener` the process-wide one; null puts a fresh DesktopAddressOpener back.
void installAddressOpener(std::unique_ptr<AddressOpener> opener);

/// addressOpener().open(address).
inline bool OpenURL(const std::string& address) { return addressOpener().open(address); }

}  // namespace engine
