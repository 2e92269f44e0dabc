// The house ad network: its banner, interstitial and rewarded video, each loaded from the ad server.
#include "platform/services/HouseAdNetwork.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"

namespace engine {

namespace {

// Requests ads from the ad server and hands the loaded ones to the overlay, which draws them.
// HouseAdNetwork makes the ad objects; their load() calls go through fetch() to fetchCreative(),
// which gets the server's answer first and the picture second, then calls back. The ad object
// copies the creative and raises its loaded or failedToLoad event; show() then passes picture and
// callbacks to HouseAdOverlay. Ad objects keep a raw pointer to their network, so the network has
// to outlive them. Callbacks hold a weak reference to a token in the ad object and do nothing once
// that token is gone.
struct HouseBanner final : BannerView {
    HouseAdNetwork* net;
    std::string unit;
    std::unique_ptr<HouseCreative> creative;
    // Callbacks get weak references to this token and test expired() before touching `this`,
    // because an answer or a press can come after the banner is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool wantShown = false, destroyed = false;
    HouseBanner(HouseAdNetwork* n, std::string u) : net(n), unit(std::move(u)) {}
    ~HouseBanner() override { destroy(); }
    void load(const AdRequest& request) override {
        if (destroyed) return;
        net->countLoadOf("banner", unit, request);
        // A reload keeps the current creative until the new one has fully arrived, so a failed
        // reload leaves the old ad usable.
        net->fetch("banner", unit, request,
                   [this, a = std::weak_ptr<bool>(alive)](const HouseCreative* c, const std::string& error) {
                       if (a.expired() || destroyed) return;
                       if (!c) {
                           if (events.failedToLoad) events.failedToLoad(error);
                           return;
                       }
                       creative = std::make_unique<HouseCreative>(*c);
                       if (events.loaded) events.loaded();
                       // Covers both a show() that came before the load finished and a reload of a
                       // visible banner, whose picture has to be replaced.
                       if (wantShown) show();
                   });
    }
    void show() override {
        if (destroyed) return;
        // The wish is recorded before the check for a creative, so show() on an unloaded banner
        // takes effect when the load completes.
        wantShown = true;
        if (!creative || !Engine::exists()) return;
        HouseAdOverlay::get().showBanner(*creative, [this, a = std::weak_ptr<bool>(alive)] {
            if (a.expired()) return;
            if (events.opening) events.opening();
            // The link is read at the press, not at show(), so it comes from the creative held at
            // that moment.
            openHouseAdLink(creative ? creative->link : "");
            if (events.leftApplication) events.leftApplication();
        });
    }
    // Keeps the creative, so a later show() can draw it again without a new load.
    void hide() override {
        wantShown = false;
        if (creative && Engine::exists()) HouseAdOverlay::get().hideBanner();
    }
    void destroy() override {
        // The destructor calls destroy() again after an explicit call; the second run ends here.
        if (destroyed) return;
        hide();
        destroyed = true;
        *alive = false;
        // Dropping the old token expires the weak references held by pending callbacks, even while
        // someone still holds this banner.
        alive = std::make_shared<bool>(false);
    }
    bool visible() const override {
        // Engine::exists() has to come before get(), which needs a current engine and would create
        // the overlay if there were none.
        return wantShown && creative && Engine::exists() && HouseAdOverlay::get().bannerVisible();
    }
};

struct HouseInterstitial final : InterstitialAd {
    HouseAdNetwork* net;
    std::string unit;
    std::unique_ptr<HouseCreative> creative;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool destroyed = false;
    bool showing = false;
    HouseInterstitial(HouseAdNetwork* n, std::string u) : net(n), unit(std::move(u)) {}
    ~HouseInterstitial() override { *alive = false; }
    void load(const AdRequest& request) override {
        if (destroyed) return;
        net->countLoadOf("interstitial", unit, request);
        net->fetch("interstitial", unit, request,
                   [this, a = std::weak_ptr<bool>(alive)](const HouseCreative* c, const std::string& error) {
                       if (a.expired() || !*a.lock() || destroyed) return;
                       if (!c) {
                           if (events.failedToLoad) events.failedToLoad(error);
                           return;
                       }
                       creative = std::make_unique<HouseCreative>(*c);
                       if (events.loaded) events.loaded();
                   });
    }
    bool isLoaded() const override { return creative && !destroyed; }
    void show() override {
        if (!isLoaded() || !Engine::exists()) return;
        // Counted after the guard, so a show() without a loaded creative or an engine does not
        // raise the figure.
        net->countShow();
        std::unique_ptr<HouseCreative> shown = std::move(creative);  // shown once; then a new load is needed
        const std::string link = shown->link;
        std::weak_ptr<bool> a = alive;
        // The overlay takes the picture during this call, and `shown` is freed when show()
        // returns. The callbacks therefore carry their own copy of the link.
        HouseAdOverlay::get().showInterstitial(
            *shown,
            [this, a, link] {
                if (a.expired()) return;
                openHouseAdLink(link);
                if (events.leftApplication) events.leftApplication();
            },
            [this, a] {
                if (a.expired()) return;
                // Cleared before the event, so a handler that asks isShowing() gets false, and one
                // that shows another ad does not have its flag reset afterwards.
                showing = false;
                if (events.closed) events.closed();
            });
        showing = true;
        if (events.opening) events.opening();
    }
    bool isShowing() const override { return showing; }
    // Leaves `alive` as it is: an ad already on screen still reports its close to this object,
    // while load() and show() do nothing from here on.
    void destroy() override {
        destroyed = true;
        creative.reset();
    }
};

}  // namespace

// The network's one rewarded video. Its unit id comes with each load() instead of being fixed at
// creation, and a new creative replaces the one held before.
struct HouseAdNetwork::Rewarded final : RewardedVideoAd {
    HouseAdNetwork* net;
    std::unique_ptr<HouseCreative> creative;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    explicit Rewarded(HouseAdNetwork* n) : net(n) {}
    void load(const AdRequest& request, const std::string& unitId) override {
        net->countLoadOf("rewarded", unitId, request);
        net->fetch("rewarded", unitId, request,
                   [this, a = std::weak_ptr<bool>(alive)](const HouseCreative* c, const std::string& error) {
                       if (a.expired()) return;
                       if (!c) {
                           if (events.failedToLoad) events.failedToLoad(error);
                           return;
                       }
                       creative = std::make_unique<HouseCreative>(*c);
                       if (events.loaded) events.loaded();
                   });
    }
    bool isLoaded() const override { return static_cast<bool>(creative); }
    void show() override {
        if (!creative || !Engine::exists()) return;
        // Moving the creative out makes isLoaded() false at once, so every further show() needs a
        // new load.
        std::unique_ptr<HouseCreative> shown = std::move(creative);
        std::weak_ptr<bool> a = alive;
        const double amount = shown->rewardAmount;
        const std::string type = shown->rewardType, link = shown->link;
        // A skipAfter of -1 means no Skip button, and the close control appears only when the
        // countdown ends. The reward callback therefore runs before the close callback, whose
        // skipped flag is ignored here.
        HouseAdOverlay::get().showVideo(
            *shown, -1,
            [this, a, link] {
                if (a.expired()) return;
                openHouseAdLink(link);
                if (events.leftApplication) events.leftApplication();
            },
            [this, a, amount, type] {
                if (!a.expired() && events.rewarded) events.rewarded(amount, type);
            },
            [this, a](bool) {
                if (!a.expired() && events.closed) events.closed();
            });
        if (events.opening) events.opening();
        if (events.started) events.started();
    }
};

// Rewarded only stores the `this` it is given here, and the network owns it, so that pointer stays
// valid for its whole life.
HouseAdNetwork::HouseAdNetwork(std::string server)
    : server_(houseAdServer(std::move(server))), rewarded_(std::make_unique<Rewarded>(this)) {}

// Defined here because unique_ptr needs the complete Rewarded type to delete it, and the header
// only declares that type.
HouseAdNetwork::~HouseAdNetwork() = default;

// Checks the setting and warns, nothing more. Loads may still be requested afterwards; without a
// usable server they fail through fetchCreative().
void HouseAdNetwork::initialize(const std::string& appId) {
    if (server_.empty() || !isDownloadableAddress(server_))
        logWarning("house ads: no usable ad server is configured (AD_SERVER_URL); no ads will load");
    (void)appId;
}

// Size and position are ignored, since the overlay decides both. The list holds weak references,
// so the caller's pointer alone decides how long the banner lives.
std::shared_ptr<BannerView> HouseAdNetwork::createBanner(const std::string& unitId, int, int, AdPosition) {
    ++stats_.bannerViewsCreated;
    auto banner = std::make_shared<HouseBanner>(this, unitId);
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> HouseAdNetwork::createInterstitial(const std::string& unitId) {
    return std::make_shared<HouseInterstitial>(this, unitId);
}

RewardedVideoAd& HouseAdNetwork::rewardedVideo() {
    return *rewarded_;
}

bool HouseAdNetwork::bannerShown() const {
    // Banners that have already been released fail to lock and are skipped.
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) return true;
    return false;
}

void HouseAdNetwork::fetch(std::string_view format, const std::string& unit, const AdRequest& request,
                           std::function<void(const HouseCreative*, const std::string&)> done) {
    fetchCreative(server_, format, unit, request, std::move(done));
}

// Static, so it works without a network object; `server_` is the parameter here, not the member.
// `done` gets either a creative and an empty error, or null and the reason. The creative belongs
// to the download callback, so a receiver that wants to keep it has to copy it during the call.
void HouseAdNetwork::fetchCreative(const std::string& server_, std::string_view format,
                                   const std::string& unit, const AdRequest& request,
                                   std::function<void(const HouseCreative*, const std::string&)> done) {
    if (!isDownloadableAddress(server_)) {
        // Report on a later frame like every other outcome, through the HTTP layer's refusal path.
        http().get({server_, DownloadKind::Text, {}, {}, {}},
                   [done](const DownloadResult&) { done(nullptr, "no ad server is configured"); });
        return;
    }
    const std::string url = houseAdRequestUrl(server_, format, unit, request);
    http().get({url, DownloadKind::Text, {}, {}, {}}, [done](const DownloadResult& r) {
        if (!r.ok()) {
            done(nullptr, "the ad server could not be reached: " + r.error);
            return;
        }
        HouseAdAnswer answer = parseHouseAdAnswer(r.text);
        // An answer without an ad, malformed ones included, ends here with the parser's reason,
        // and no picture is requested.
        if (!answer.fill) {
            done(nullptr, answer.error);
            return;
        }
        // Shared because the picture's callback has to keep it alive until the download ends, and
        // a std::function needs a copyable capture.
        auto creative = std::make_shared<HouseCreative>();
        creative->link = answer.link;
        creative->seconds = answer.seconds;
        creative->rewardAmount = answer.rewardAmount;
        creative->rewardType = answer.rewardType;
        // Kept at most at the reference screen's size: the interstitial fills it, the banner is smaller.
        http().get({answer.image, DownloadKind::Picture, "house-ad", {}, {1080, 1920}},
                   [done, creative](const DownloadResult& p) {
                       if (!p.ok()) {
                           done(nullptr, "the ad's picture did not arrive: " + p.error);
                           return;
                       }
                       creative->picture = p.picture;
                       done(creative.get(), "");
                   });
    });
}

}  // namespace engine
