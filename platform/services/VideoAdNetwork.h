#pragma once
// The video-ad network: full-screen videos by placement name, each reporting one result. Two
// implementations: the house one (HouseVideoAdNetwork, platform/services/HouseAdNetwork.h) over the
// maker's ad server, and the scripted one below for tests and the head-less driver.
//
// What it promises: `show` reports exactly one result to its callback, later or (when nothing can be
// shown) at once as Failed; never two. With no server configured or reachable nothing is ever ready.
// When it may be called: main thread, while an Engine runs.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

enum class VideoResult { Failed, Skipped, Finished };
const char* videoResultName(VideoResult result);

class VideoAdNetwork {
public:
    using ResultCallback = std::function<void(VideoResult)>;
    virtual ~VideoAdNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    /// Whether a video is ready to be shown, whatever the placement.
    virtual bool isReady() const = 0;
    virtual void show(const std::string& placement, ResultCallback onResult) = 0;
    /// Videos shown so far, by placement.
    const std::map<std::string, int>& shownByPlacement() const { return shown_; }

protected:
    std::map<std::string, int> shown_;
};

/// The video-ad network of this process; the house one until another is installed.
VideoAdNetwork& videoAdNetwork();
/// Replaces it; null: the house one again.
void installVideoAdNetwork(std::unique_ptr<VideoAdNetwork> network);

/// Ready or not as set; a show waits for `finish` ("ads video result ...").
class ScriptedVideoAdNetwork final : public VideoAdNetwork {
public:
    void initialize(const std::string& gameId, bool inTestMode) override {
        initializedWith = gameId;
        testMode = inTestMode;
    }
    bool isReady() const override { return ready; }
    void show(const std::string& placement, ResultCallback onResult) override;
    /// Ends the video now showing with `result`; false when none is showing.
    bool finish(VideoResult result);
    bool showing() const { return static_cast<bool>(pending_); }
    const std::string& showingPlacement() const { return placement_; }

    bool ready = false;
    std::string initializedWith;
    bool testMode = false;

private:
    ResultCallback pending_;
    std::string placement_;
};

}  // namespace engine
