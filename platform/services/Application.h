#pragma once
// Outside services the game asks of the platform: opening an address (a web page or a store page) and
// quitting. Opening goes through an AddressOpener: the desktop one hands http, https and market links
// to xdg-open (started directly, never through a shell); tests install a scripted one that records.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

/// Whether `url` may be handed to the platform: http://, https:// or market:// (any letter case)
/// followed by at least one character, and no control characters or blanks.
bool isOpenableAddress(std::string_view url);
/// Whether `url` is a store link: market:// (any letter case).
bool isStoreAddress(std::string_view url);

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    /// Opens `url` (already checked with isOpenableAddress); a failure says why the platform refused.
    virtual Status open(const std::string& url) = 0;
};

/// Starts `xdg-open URL` without a shell and does not wait for it. A store (market:) link on a desktop
/// that has no handler for it, or any link when xdg-open cannot be started, is not lost: it goes to the
/// clipboard and a short toast says so ("Couldn't open the store").
class DesktopAddressOpener final : public AddressOpener {
public:
    static constexpr const char* kStoreToast = "Couldn't open the store";
    static constexpr const char* kLinkToast = "Couldn't open the link";

    /// `handlerFolders`: where the desktop lists its scheme handlers (mimeapps.list, defaults.list,
    /// mimeinfo.cache); empty: the XDG config and data folders.
    explicit DesktopAddressOpener(std::vector<std::string> handlerFolders = {});
    Status open(const std::string& url) override;

    /// Whether one of the handler lists names a handler for `scheme` (e.g. "market").
    bool hasSchemeHandler(std::string_view scheme) const;
    /// The link last put on the clipboard instead of being opened (also kept without a video system).
    const std::string& copied() const { return copied_; }

private:
    /// The link the platform could not open goes to the clipboard, and `toast` says so (shared by the
    /// desktop and the page, Application.cpp); the failure says why.
    Status fallBack(const std::string& url, const char* toast, std::string why);
    std::vector<std::string> handlerFolders_;
    std::string copied_;
};

/// Records the addresses instead of opening them (tests, the head-less driver).
class ScriptedAddressOpener final : public AddressOpener {
public:
    Status open(const std::string& url) override {
        opened.push_back(url);
        return Status::success();
    }
    std::vector<std::string> opened;
};

class Application {
public:
    /// Opens an address in the browser or store; refused addresses are logged and ignored.
    static void OpenURL(std::string_view url);
    /// Asks the engine to end the program after this frame.
    static void Quit();

    /// Replaces the opener (the engine's backend chooses one at start-up). Null installs the desktop one.
    static void installOpener(std::unique_ptr<AddressOpener> opener);
    static AddressOpener& opener();
};

}  // namespace engine
