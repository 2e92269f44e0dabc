/*
 * Holds the process's ad network and implements the scripted one. A scripted load is counted at
 * once, then queued as a closure carrying the fill setting of that moment; deliver() runs the
 * queue, and only then do the ad's handlers hear the outcome. Closures refer to ads weakly, so an
 * ad dropped or destroyed meanwhile is skipped. Each ad keeps a plain pointer to its network,
 * which must still exist when the ad loads.
 */
#include "platform/services/AdNetwork.h"

#include "platform/core/ServiceSlot.h"
#include "platform/services/HouseAdNetwork.h"

namespace engine {

// The first match wins, since addExtra does not replace: after adding npa=0 and then npa=1, this
// returns "0". A missing key and an empty value look the same.
std::string AdRequest::extra(const std::string& key) const {
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return {};
}

void AdNetwork::countLoad(const std::string& format, const std::string& unitId, const AdRequest& request) {
    if (format == "banner") ++stats_.bannerRequests;
    if (format == "interstitial") ++stats_.interstitialRequests;
    if (format == "rewarded") ++stats_.rewardedRequests;
    stats_.lastUnitId = unitId;
    stats_.lastRequest = request;
    // A banner load without a unit and with npa=1 is logged as "banner (no unit) npa=1".
    std::string line = format + " " + (unitId.empty() ? std::string("(no unit)") : unitId);
    for (const auto& [k, v] : request.extras) line += " " + k + "=" + v;
    stats_.requestLog.push_back(std::move(line));
    // Keeps the newest 64 lines: the 65th load drops the oldest, while the counters go on
    // counting.
    if (stats_.requestLog.size() > 64) stats_.requestLog.erase(stats_.requestLog.begin());
}

namespace {
ServiceSlot<AdNetwork, HouseAdNetwork>& installed() {
    // Built on the first call, so it does not depend on the order in which other statics are
    // initialised.
    static ServiceSlot<AdNetwork, HouseAdNetwork> network;
    return network;
}
}  // namespace

AdNetwork& adNetwork() {
    return installed().get();
}

void installAdNetwork(std::unique_ptr<AdNetwork> network) {
    installed().install(std::move(network));
}

// ---- scripted ----

struct ScriptedAdNetwork::Banner final : BannerView {
    ScriptedAdNetwork* net;
    std::string unit;
    bool shown = false, destroyed = false;
    Banner(ScriptedAdNetwork* n, std::string u) : net(n), unit(std::move(u)) {}
    void load(const AdRequest& request) override;
    void show() override {
        // Destruction is final: a later show() leaves the banner hidden.
        if (!destroyed) shown = true;
    }
    void hide() override { shown = false; }
    void destroy() override {
        destroyed = true;
        shown = false;
    }
    bool visible() const override { return shown; }
};

struct ScriptedAdNetwork::Interstitial final : InterstitialAd {
    ScriptedAdNetwork* net;
    std::string unit;
    bool loaded = false, destroyed = false;
    Interstitial(ScriptedAdNetwork* n, std::string u) : net(n), unit(std::move(u)) {}
    void load(const AdRequest& request) override;
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override {
        if (!isLoaded()) return;
        // Cleared before the handlers run, so a handler that calls show() again gets nothing
        // instead of recursing.
        loaded = false;  // an interstitial is shown once
        ++net->stats_.interstitialShows;
        if (events.opening) events.opening();
        if (events.closed) events.closed();
    }
    void destroy() override {
        destroyed = true;
        loaded = false;
    }
};

struct ScriptedAdNetwork::Rewarded final : RewardedVideoAd {
    ScriptedAdNetwork* net;
    bool loaded = false;
    explicit Rewarded(ScriptedAdNetwork* n) : net(n) {}
    void load(const AdRequest& request, const std::string& unitId) override {
        net->countLoad("rewarded", unitId, request);
    }
    bool isLoaded() const override { return loaded; }
    void show() override {
        if (!loaded) return;
        loaded = false;
        if (events.opening) events.opening();
        if (events.started) events.started();
    }
};

void ScriptedAdNetwork::Banner::load(const AdRequest& request) {
    net->countLoad("banner", unit, request);
    // The closure needs a weak handle to this banner, found by comparing addresses in the
    // network's list; expired entries lock to null and cannot match.
    std::weak_ptr<BannerView> self;
    for (auto& w : net->banners_)
        if (auto b = w.lock(); b.get() == this) self = b;
    // Copied now, so a setBannerFill(false) between this load and deliver() does not change its
    // outcome.
    const bool fill = net->bannerFill_;
    net->pending_.push_back([self, fill] {
        auto b = std::static_pointer_cast<Banner>(self.lock());
        if (!b || b->destroyed) return;
        if (fill) {
            if (b->events.loaded) b->events.loaded();
        } else if (b->events.failedToLoad) {
            b->events.failedToLoad("No fill");
        }
    });
}

void ScriptedAdNetwork::Interstitial::load(const AdRequest& request) {
    net->countLoad("interstitial", unit, request);
    std::weak_ptr<Interstitial> self = net->interstitial_;
    const bool fill = net->interstitialFill_;
    net->pending_.push_back([self, fill] {
        auto i = self.lock();
        if (!i || i->destroyed) return;
        // Set before the handler is called, so a loaded handler can show the ad straight away. A
        // failed load also clears an earlier success.
        i->loaded = fill;
        if (fill) {
            if (i->events.loaded) i->events.loaded();
        } else if (i->events.failedToLoad) {
            i->events.failedToLoad("No fill");
        }
    });
}

ScriptedAdNetwork::ScriptedAdNetwork() : rewarded_(std::make_unique<Rewarded>(this)) {}
// Defined here, where Rewarded is a complete type, because the unique_ptr member needs that to
// delete it.
ScriptedAdNetwork::~ScriptedAdNetwork() = default;

std::shared_ptr<BannerView> ScriptedAdNetwork::createBanner(const std::string& unitId, int, int, AdPosition) {
    auto banner = std::make_shared<Banner>(this, unitId);
    // Registered weakly: the caller owns the banner, and load() relies on finding it in this list.
    banners_.push_back(banner);
    ++stats_.bannerViewsCreated;
    stats_.lastUnitId = unitId;
    return banner;
}

std::shared_ptr<InterstitialAd> ScriptedAdNetwork::createInterstitial(const std::string& unitId) {
    auto i = std::make_shared<Interstitial>(this, unitId);
    interstitial_ = i;
    stats_.lastUnitId = unitId;
    return i;
}

RewardedVideoAd& ScriptedAdNetwork::rewardedVideo() {
    return *rewarded_;
}

bool ScriptedAdNetwork::bannerShown() const {
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) return true;
    return false;
}

// Acts only on a change: turning fill on calls the loaded handler at once, turning it off clears
// the flag without a failure event. A load already queued keeps its own fill, so load with true,
// set false, then deliver() ends up loaded.
void ScriptedAdNetwork::setInterstitialFill(bool fill) {
    interstitialFill_ = fill;
    auto i = interstitial_.lock();
    if (!i || i->destroyed || i->loaded == fill) return;
    i->loaded = fill;
    if (fill && i->events.loaded) i->events.loaded();
}

void ScriptedAdNetwork::rewardLoadFailed(const std::string& message) {
    rewarded_->loaded = false;
    if (rewarded_->events.failedToLoad) rewarded_->events.failedToLoad(message);
}

void ScriptedAdNetwork::rewardRewarded(double amount, const std::string& type) {
    if (rewarded_->events.rewarded) rewarded_->events.rewarded(amount, type);
}

void ScriptedAdNetwork::deliver() {
    // A handler may load again: those outcomes wait for the next delivery.
    std::vector<std::function<void()>> now;
    // The swap also keeps the loop valid, as a handler's push into pending_ could otherwise
    // reallocate the vector being walked.
    now.swap(pending_);
    for (auto& f : now) f();
}

}  // namespace engine
