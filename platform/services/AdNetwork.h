#pragma once
// The ad network: banners, interstitials and one rewarded video per process, each loaded with a
// request and reporting what happens to it through events. Two implementations: the house-ad network
// (platform/services/HouseAdNetwork.h), served by the maker's ad server over HTTP and drawn over the
// game, and the scripted one (ScriptedAdNetwork below) that tests and the head-less driver steer.
//
// What it promises:
//  * Events are never delivered from inside the call that caused them when the outcome needs the
//    network (a load reports loaded or failed-to-load from a later frame); a show of a loaded ad reports
//    opening at once. A handler that is not set is simply not called.
//  * A load that cannot succeed (no server configured, the server down, an answer that makes no
//    sense) reports failed-to-load with a message; nothing else happens and the game plays on.
//  * Every request and every show is counted in stats(), for the driver's dump.
// When it may be called: main thread, while an Engine runs (the house network needs one to draw).
// Destroying an ad (destroy(), or dropping its last handle) stops its events.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Extra key/value texts sent with a load; the game sends exactly one, "npa".
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    void addExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
    }
    /// The value of `key`, or empty.
    std::string extra(const std::string& key) const;
};

/// The five events of a banner or an interstitial.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening, closed, leftApplication;
};

/// The seven events of the rewarded video.
struct RewardedEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening, started;
    std::function<void(double amount, const std::string& type)> rewarded;
    std::function<void()> closed, leftApplication;
};

enum class AdPosition { Bottom, Top };

class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual bool visible() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents events;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    /// On screen now: shown and not yet closed. Destroying or replacing it meanwhile would lose its
    /// closed event.
    virtual bool isShowing() const { return false; }
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    RewardedEvents events;
    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

/// What the driver's dump reports.
struct AdStats {
    int bannerViewsCreated = 0;
    int bannerRequests = 0;
    int interstitialRequests = 0;
    int interstitialShows = 0;  // shows of a loaded interstitial
    int rewardedRequests = 0;
    std::string lastUnitId;               // of the last load
    AdRequest lastRequest;                // the last load's request
    std::vector<std::string> requestLog;  // "format unit npa=N" of every load, oldest first
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    /// A new banner of `width` x `height` density-independent pixels at `position`, hidden until shown.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, int width, int height,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    /// The one rewarded-video object of the process.
    virtual RewardedVideoAd& rewardedVideo() = 0;
    const AdStats& stats() const { return stats_; }
    /// Whether a banner of this network is on screen now.
    virtual bool bannerShown() const = 0;

protected:
    /// Counts a load in stats().
    void countLoad(const std::string& format, const std::string& unitId, const AdRequest& request);
    AdStats stats_;
};

/// The ad network of this process; the house network until another is installed.
AdNetwork& adNetwork();
/// Replaces the process's ad network (null: the house network). Existing ads of the old one stay valid
/// objects but their network is gone: install before the game creates any ad.
void installAdNetwork(std::unique_ptr<AdNetwork> network);

/// Steered by tests and the driver. Loads succeed or fail as set below on the next `deliver()` (the
/// driver calls it once a frame through the engine); shows of loaded ads open and close at once.
class ScriptedAdNetwork final : public AdNetwork {
public:
    ScriptedAdNetwork();
    ~ScriptedAdNetwork() override;
    void initialize(const std::string& appId) override { initializedWith = appId; }
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, int width, int height,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    RewardedVideoAd& rewardedVideo() override;
    bool bannerShown() const override;

    /// Whether loads from now on succeed; for the interstitial also settles the current one at once
    /// ("ads interstitial loaded|notloaded").
    void setInterstitialFill(bool fill);
    void setBannerFill(bool fill) { bannerFill_ = fill; }
    /// The rewarded video's events, as the network would send them.
    void rewardLoadFailed(const std::string& message);
    void rewardRewarded(double amount, const std::string& type);
    /// Reports the outcome of the loads made since the last call.
    void deliver();

    std::string initializedWith;

private:
    struct Banner;
    struct Interstitial;
    struct Rewarded;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::weak_ptr<Interstitial> interstitial_;
    std::unique_ptr<Rewarded> rewarded_;
    std::vector<std::function<void()>> pending_;
    bool bannerFill_ = true;
    bool interstitialFill_ = true;
};

}  // namespace engine
