#include "platform/services/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/AdStrip.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/Http.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace engine {

// ---- protocol ----

HouseAdAnswer parseHouseAdAnswer(std::string_view text) {
    HouseAdAnswer a;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        a.error = "the ad server's answer is not a JSON object";
        return a;
    }
    if (j.contains("fill") && j["fill"].is_boolean() && !j["fill"].get<bool>()) {
        a.error = "no fill";
        return a;
    }
    if (!j.contains("image") || !j["image"].is_string() ||
        !isDownloadableAddress(j["image"].get<std::string>())) {
        a.error = "the ad server's answer names no http or https picture";
        return a;
    }
    a.image = j["image"].get<std::string>();
    if (j.contains("link") && j["link"].is_string()) a.link = j["link"].get<std::string>();
    if (j.contains("seconds") && j["seconds"].is_number()) {
        const double s = j["seconds"].get<double>();
        if (std::isfinite(s)) a.seconds = static_cast<float>(std::clamp(s, 1.0, 60.0));
    }
    if (j.contains("reward") && j["reward"].is_object()) {
        const auto& r = j["reward"];
        if (r.contains("amount") && r["amount"].is_number()) {
            const double v = r["amount"].get<double>();
            if (std::isfinite(v)) a.rewardAmount = v;
        }
        if (r.contains("type") && r["type"].is_string())
            a.rewardType = r["type"].get<std::string>().substr(0, 64);
    }
    a.fill = true;
    return a;
}

namespace {

std::string percentEncode(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

std::string houseAdRequestUrl(const std::string& server, std::string_view format, const std::string& unit,
                              const AdRequest& request) {
    std::string url = server;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/ad?format=" + percentEncode(format) + "&unit=" + percentEncode(unit);
    for (const auto& [k, v] : request.extras) url += "&" + percentEncode(k) + "=" + percentEncode(v);
    return url;
}

// ---- overlay ----

namespace {

Image& panelImage(GameObject& parent, const char* name, Color colour) {
    GameObject& o = parent.scene().create(name, &parent);
    o.add<UIRect>().stretch();
    Image& img = o.add<Image>();
    img.color = colour;
    return img;
}

GameObject& textButton(GameObject& parent, const char* name, const char* label, Vec2 anchor, Vec2 position,
                       Vec2 size, std::function<void()> onClick) {
    GameObject& o = parent.scene().create(name, &parent);
    o.add<UIRect>().place(anchor, position, size);
    Image& back = o.add<Image>();
    back.color = Color{0.08f, 0.06f, 0.16f, 0.82f};
    Button& b = o.add<Button>();
    b.addListener(std::move(onClick));
    GameObject& t = o.scene().create("Label", &o);
    t.add<UIRect>().stretch();
    Text& text = t.add<Text>(label);
    text.fontSize = size.y * 0.5f;
    text.bold = true;
    return o;
}

}  // namespace

HouseAdOverlay& HouseAdOverlay::get() {
    Engine& engine = Engine::current();
    if (GameObject* o = engine.persistentScene().find("HouseAds"))
        if (auto* overlay = o->get<HouseAdOverlay>()) return *overlay;
    GameObject& root = engine.persistentScene().create("HouseAds");
    root.add<UIRect>().stretch();
    Canvas& canvas = root.add<Canvas>();
    canvas.sortingOrder = 1000;  // over every screen of the game
    HouseAdOverlay& overlay = root.add<HouseAdOverlay>();
    overlay.build();
    return overlay;
}

void HouseAdOverlay::build() {
    GameObject& root = gameObject();
    Scene& scene = root.scene();

    GameObject& banner = scene.create("AdBanner", &root);
    UIRect& rect = banner.add<UIRect>();
    rect.setAnchors({0.5f, 0}, {0.5f, 0});  // bottom centre: the middle of the game column
    rect.pivot = {0.5f, 0};
    Image& bannerImage = banner.add<Image>();
    bannerImage.preserveAspect = true;  // a creative of another shape is letterboxed, not stretched
    banner.add<Button>().addListener([this] {
        if (bannerPress_) bannerPress_();
    });
    banner.setActive(false);
    banner_ = Ref<GameObject>(banner);
    placeBanner();
    bannerImage_ = Ref<Image>(bannerImage);
    bannerRect_ = Ref<UIRect>(rect);

    GameObject& inter = scene.create("AdInterstitial", &root);
    inter.add<UIRect>().stretch();
    inter.add<Image>().color = Color{0.02f, 0.01f, 0.06f, 0.92f};  // takes every press meant for the game
    Image& interImage = panelImage(inter, "AdCreative", Color::white());
    interImage.preserveAspect = true;
    interImage.gameObject().add<Button>().addListener([this] {
        if (fullPress_) fullPress_();
    });
    textButton(inter, "AdClose", "\u2715", {1, 1}, {-90, -90}, {120, 120},
               [this] { closeFullScreen(false); });
    GameObject& badge = scene.create("AdBadge", &inter);
    badge.add<UIRect>().place({0, 1}, {80, -70}, {110, 64});
    Image& badgeBack = badge.add<Image>();
    badgeBack.color = Color{0.08f, 0.06f, 0.16f, 0.82f};
    badgeBack.raycastTarget = false;
    GameObject& badgeText = scene.create("AdBadgeLabel", &badge);
    badgeText.add<UIRect>().stretch();
    Text& adWord = badgeText.add<Text>("Ad");
    adWord.fontSize = 36;
    adWord.bold = true;
    inter.setActive(false);
    interstitial_ = Ref<GameObject>(inter);
    interstitialImage_ = Ref<Image>(interImage);

    GameObject& video = scene.create("AdVideo", &root);
    video.add<UIRect>().stretch();
    video.add<Image>().color = Color{0, 0, 0, 1};
    Image& videoImage = panelImage(video, "AdCreative", Color::white());
    videoImage.preserveAspect = true;
    videoImage.gameObject().add<Button>().addListener([this] {
        if (fullPress_) fullPress_();
    });
    GameObject& trackObject = scene.create("AdProgressTrack", &video);
    trackObject.add<UIRect>().place({0.5f, 0}, {0, 24}, {1080, 16}).setAnchors({0, 0}, {1, 0});
    Image& track = trackObject.add<Image>();
    track.color = Color{1, 1, 1, 0.25f};
    track.raycastTarget = false;
    GameObject& barObject = scene.create("AdProgress", &video);
    barObject.add<UIRect>().place({0.5f, 0}, {0, 24}, {1080, 16}).setAnchors({0, 0}, {1, 0});
    Image& bar = barObject.add<Image>();
    bar.color = Color::hex(0xffc21a);
    bar.fillMethod = FillMethod::Horizontal;
    bar.raycastTarget = false;
    GameObject& countdownObject = scene.create("AdCountdown", &video);
    countdownObject.add<UIRect>().place({0, 1}, {260, -80}, {440, 100});
    Text& countdown = countdownObject.add<Text>();
    countdown.fontSize = 44;
    countdown.bold = true;
    countdown.outlineWidth = 3;
    GameObject& skip = textButton(video, "AdSkip", "Skip \u25B6", {1, 1}, {-170, -80}, {280, 110},
                                  [this] { closeFullScreen(true); });
    GameObject& close = textButton(video, "AdClose", "\u2715", {1, 1}, {-90, -90}, {120, 120},
                                   [this] { closeFullScreen(false); });
    video.setActive(false);
    video_ = Ref<GameObject>(video);
    videoImage_ = Ref<Image>(videoImage);
    videoBar_ = Ref<Image>(bar);
    countdown_ = Ref<Text>(countdown);
    skip_ = Ref<GameObject>(skip);
    close_ = Ref<GameObject>(close);
}

void HouseAdOverlay::placeBanner() {
    UIRect* rect = banner_ ? banner_->get<UIRect>() : nullptr;
    if (!rect) return;
    // The standard banner at the display's density, whatever the window's shape; it follows a resize.
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vec2 pixels = bannerPixels(screen, Screen::density());
    const float scale = gameObject().get<Canvas>()->scaleFactor();
    rect->sizeDelta = {pixels.x / scale, pixels.y / scale};
}

void HouseAdOverlay::showBanner(const HouseCreative& creative, std::function<void()> onPress) {
    bannerImage_->sprite = creative.picture;
    bannerPress_ = std::move(onPress);
    banner_->setActive(true);
}

void HouseAdOverlay::hideBanner() {
    if (GameObject* b = banner_.get()) b->setActive(false);
    bannerPress_ = {};
}

bool HouseAdOverlay::bannerVisible() const {
    const GameObject* b = banner_.get();
    return b && b->activeSelf();
}

bool HouseAdOverlay::fullScreenShowing() const {
    return (interstitial_ && interstitial_->activeSelf()) || (video_ && video_->activeSelf());
}

void HouseAdOverlay::showInterstitial(const HouseCreative& creative, std::function<void()> onPress,
                                      std::function<void()> onClose) {
    interstitialImage_->sprite = creative.picture;
    fullPress_ = std::move(onPress);
    interstitialClose_ = std::move(onClose);
    videoClose_ = {};
    interstitial_->setActive(true);
}

void HouseAdOverlay::showVideo(const HouseCreative& creative, float skipAfter, std::function<void()> onPress,
                               std::function<void()> onEnd, std::function<void(bool)> onClose) {
    videoImage_->sprite = creative.picture;
    fullPress_ = std::move(onPress);
    videoEnd_ = std::move(onEnd);
    videoClose_ = std::move(onClose);
    interstitialClose_ = {};
    videoSeconds_ = videoLeft_ = std::max(1.0f, creative.seconds);
    skipAfter_ = skipAfter;
    videoEnded_ = false;
    skip_->setActive(false);
    close_->setActive(false);
    video_->setActive(true);
    Update();
}

void HouseAdOverlay::closeFullScreen(bool skipped) {
    const bool wasVideo = video_ && video_->activeSelf();
    if (interstitial_) interstitial_->setActive(false);
    if (video_) video_->setActive(false);
    fullPress_ = {};
    if (wasVideo) {
        if (auto done = std::exchange(videoClose_, {})) done(skipped);
    } else if (auto done = std::exchange(interstitialClose_, {})) {
        done();
    }
}

void HouseAdOverlay::Update() {
    if (GameObject* b = banner_.get(); b && b->activeSelf()) placeBanner();
    if (!video_ || !video_->activeSelf() || videoEnded_) return;
    videoLeft_ -= Time::unscaledDeltaTime();
    const float watched = videoSeconds_ - videoLeft_;
    if (videoLeft_ <= 0) {
        videoEnded_ = true;
        videoLeft_ = 0;
        countdown_->text = skipAfter_ < 0 ? "Reward earned!" : "Thanks for watching";
        videoBar_->fillAmount = 1;
        skip_->setActive(false);
        close_->setActive(true);
        if (auto end = std::exchange(videoEnd_, {})) end();
        return;
    }
    const int left = static_cast<int>(std::ceil(videoLeft_));
    if (skipAfter_ < 0)
        countdown_->text = "Reward in " + std::to_string(left) + " s";
    else if (watched < skipAfter_)
        countdown_->text =
            "Skip in " + std::to_string(static_cast<int>(std::ceil(skipAfter_ - watched))) + " s";
    else
        countdown_->text = "Ad ends in " + std::to_string(left) + " s";
    skip_->setActive(skipAfter_ >= 0 && watched >= skipAfter_);
    videoBar_->fillAmount = std::clamp(watched / videoSeconds_, 0.0f, 1.0f);
}

// ---- the ad network ----

namespace {

// The program names its own ad server (the AD_SERVER_URL setting); without one every load fails.
std::string serverSetting(std::string server) {
    return server.empty() ? setting("AD_SERVER_URL", "") : server;
}

void openLink(const std::string& link) {
    if (!link.empty()) Application::OpenURL(link);
}

struct HouseBanner final : BannerView {
    HouseAdNetwork* net;
    std::string unit;
    std::unique_ptr<HouseCreative> creative;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool wantShown = false, destroyed = false;
    HouseBanner(HouseAdNetwork* n, std::string u) : net(n), unit(std::move(u)) {}
    ~HouseBanner() override { destroy(); }
    void load(const AdRequest& request) override {
        if (destroyed) return;
        net->countLoadOf("banner", unit, request);
        net->fetch("banner", unit, request,
                   [this, a = std::weak_ptr<bool>(alive)](const HouseCreative* c, const std::string& error) {
                       if (a.expired() || destroyed) return;
                       if (!c) {
                           if (events.failedToLoad) events.failedToLoad(error);
                           return;
                       }
                       creative = std::make_unique<HouseCreative>(*c);
                       if (events.loaded) events.loaded();
                       if (wantShown) show();
                   });
    }
    void show() override {
        if (destroyed) return;
        wantShown = true;
        if (!creative || !Engine::exists()) return;
        HouseAdOverlay::get().showBanner(*creative, [this, a = std::weak_ptr<bool>(alive)] {
            if (a.expired()) return;
            if (events.opening) events.opening();
            openLink(creative ? creative->link : "");
            if (events.leftApplication) events.leftApplication();
        });
    }
    void hide() override {
        wantShown = false;
        if (creative && Engine::exists()) HouseAdOverlay::get().hideBanner();
    }
    void destroy() override {
        if (destroyed) return;
        hide();
        destroyed = true;
        *alive = false;
        alive = std::make_shared<bool>(false);
    }
    bool visible() const override {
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
        net->countShow();
        std::unique_ptr<HouseCreative> shown = std::move(creative);  // shown once; then a new load is needed
        const std::string link = shown->link;
        std::weak_ptr<bool> a = alive;
        HouseAdOverlay::get().showInterstitial(
            *shown,
            [this, a, link] {
                if (a.expired()) return;
                openLink(link);
                if (events.leftApplication) events.leftApplication();
            },
            [this, a] {
                if (a.expired()) return;
                showing = false;
                if (events.closed) events.closed();
            });
        showing = true;
        if (events.opening) events.opening();
    }
    bool isShowing() const override { return showing; }
    void destroy() override {
        destroyed = true;
        creative.reset();
    }
};

}  // namespace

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
        std::unique_ptr<HouseCreative> shown = std::move(creative);
        std::weak_ptr<bool> a = alive;
        const double amount = shown->rewardAmount;
        const std::string type = shown->rewardType, link = shown->link;
        HouseAdOverlay::get().showVideo(
            *shown, -1,
            [this, a, link] {
                if (a.expired()) return;
                openLink(link);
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

HouseAdNetwork::HouseAdNetwork(std::string server)
    : server_(serverSetting(std::move(server))), rewarded_(std::make_unique<Rewarded>(this)) {}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::initialize(const std::string& appId) {
    if (server_.empty() || !isDownloadableAddress(server_))
        logWarning("house ads: no usable ad server is configured (AD_SERVER_URL); no ads will load");
    (void)appId;
}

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
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) return true;
    return false;
}

void HouseAdNetwork::fetch(std::string_view format, const std::string& unit, const AdRequest& request,
                           std::function<void(const HouseCreative*, const std::string&)> done) {
    fetchCreative(server_, format, unit, request, std::move(done));
}

void HouseAdNetwork::fetchCreative(const std::string& server_, std::string_view format,
                                   const std::string& unit, const AdRequest& request,
                                   std::function<void(const HouseCreative*, const std::string&)> done) {
    if (!isDownloadableAddress(server_)) {
        // Report on a later frame like every other outcome, through the HTTP layer's refusal path.
        http().get({server_, DownloadKind::Text, {}, {}},
                   [done](const DownloadResult&) { done(nullptr, "no ad server is configured"); });
        return;
    }
    const std::string url = houseAdRequestUrl(server_, format, unit, request);
    http().get({url, DownloadKind::Text, {}, {}}, [done](const DownloadResult& r) {
        if (!r.ok()) {
            done(nullptr, "the ad server could not be reached: " + r.error);
            return;
        }
        HouseAdAnswer answer = parseHouseAdAnswer(r.text);
        if (!answer.fill) {
            done(nullptr, answer.error);
            return;
        }
        auto creative = std::make_shared<HouseCreative>();
        creative->link = answer.link;
        creative->seconds = answer.seconds;
        creative->rewardAmount = answer.rewardAmount;
        creative->rewardType = answer.rewardType;
        http().get({answer.image, DownloadKind::Picture, "house-ad", {}},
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

// ---- the video-ad network ----

HouseVideoAdNetwork::HouseVideoAdNetwork(std::string server) : server_(serverSetting(std::move(server))) {}

void HouseVideoAdNetwork::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    preload();
}

void HouseVideoAdNetwork::preload() {
    if (loading_ || ready_ || !Engine::exists()) return;
    loading_ = true;
    // This network is given no consent value, so it never asks for personalised videos.
    AdRequest request;
    request.addExtra("npa", "1");
    if (testMode_) request.addExtra("test", "1");
    std::weak_ptr<bool> alive = alive_;
    auto fetchOne = [this, alive](const HouseCreative* c, const std::string& error) {
        if (alive.expired()) return;
        loading_ = false;
        if (c)
            ready_ = std::make_unique<HouseCreative>(*c);
        else
            logWarning("house videos: no video loaded: " + error);
    };
    lastTry_ = Engine::current().time().realTime;
    HouseAdNetwork::fetchCreative(server_, "video", gameId_, request, fetchOne);
}

bool HouseVideoAdNetwork::isReady() const {
    // A failed load is tried again when the game next asks, at most every 30 s.
    if (!ready_ && !loading_ && Engine::exists() && Engine::current().time().realTime - lastTry_ > 30)
        const_cast<HouseVideoAdNetwork*>(this)->preload();
    return static_cast<bool>(ready_);
}

void HouseVideoAdNetwork::show(const std::string& placement, ResultCallback onResult) {
    if (!ready_ || !Engine::exists() || HouseAdOverlay::get().fullScreenShowing()) {
        if (onResult) onResult(VideoResult::Failed);
        return;
    }
    ++shown_[placement];
    std::unique_ptr<HouseCreative> shown = std::move(ready_);
    const bool skippable = placement != "rewardedVideo";
    const std::string link = shown->link;
    std::weak_ptr<bool> alive = alive_;
    auto finished = std::make_shared<bool>(false);
    HouseAdOverlay::get().showVideo(
        *shown, skippable ? kSkippableAfterSeconds : -1, [link] { openLink(link); },
        [finished] { *finished = true; },
        [this, alive, finished, onResult](bool skipped) {
            if (onResult) onResult(*finished && !skipped ? VideoResult::Finished : VideoResult::Skipped);
            if (!alive.expired()) preload();
        });
}

}  // namespace engine
