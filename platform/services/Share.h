#pragma once
// The share sheet: the game hands over a title, a subject and a text, and the platform lets the player
// send them on. A phone shows its native sheet; the desktop puts the three on the clipboard and shows a
// short toast saying so; tests install a scripted service that records every request.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShareRequest {
    std::string title;
    std::string subject;
    std::string text;
    bool operator==(const ShareRequest&) const = default;
};

class ShareService {
public:
    virtual ~ShareService() = default;
    /// Offers the request to the player. Main thread only; returns at once.
    virtual void share(const ShareRequest& request) = 0;
};

/// The clipboard text of a share on the desktop: title, subject and text on lines of their own.
std::string clipboardTextOf(const ShareRequest& request);

/// Desktop sharing: the clipboard (SDL's when the video subsystem runs, else a text kept in memory)
/// and a toast of `toastSeconds` real seconds drawn over every scene.
class DesktopShare final : public ShareService {
public:
    static constexpr float kToastSeconds = 2.0f;
    static constexpr const char* kToastText = "Copied! Paste it anywhere to share.";

    void share(const ShareRequest& request) override;

    /// The clipboard as this service last set it (the in-memory copy, also kept with SDL's clipboard).
    const std::string& clipboard() const { return clipboard_; }

private:
    std::string clipboard_;
};

/// Records requests for tests and the driver; shows nothing.
class ScriptedShare final : public ShareService {
public:
    std::vector<ShareRequest> requests;
    void share(const ShareRequest& request) override { requests.push_back(request); }
};

/// Shows `text` in the desktop's short toast over every scene (nothing without a running engine).
void showToast(std::string_view text);
/// Puts `text` on the system clipboard when the video subsystem runs; false when it refused or is off.
bool setClipboardText(const std::string& text);

/// The process-wide share service; a DesktopShare until another is installed. Main thread only.
ShareService& shareService();
/// Makes `service` the process-wide one; null puts a fresh DesktopShare back.
void installShareService(std::unique_ptr<ShareService> service);

}  // namespace engine
