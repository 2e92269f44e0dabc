// The surviving overlay that draws house ads over the game: the banner strip, the interstitial, the video.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/AdStrip.h"
#include "platform/render/Screen.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace engine {

namespace {

// Builds the ad screens once, hidden, and then reuses them for every ad. get() finds or creates
// the overlay object, and build() makes the banner, interstitial and video trees under it. The
// show methods swap in a picture and callbacks and activate a tree; the buttons look up the stored
// callbacks when pressed. Update() resizes the banner and runs the video's countdown, and
// closeFullScreen() hides the full-screen ads and reports to whoever showed them.
Image& panelImage(GameObject& parent, const char* name, Color colour) {
    GameObject& o = parent.scene().create(name, &parent);
    o.add<UIRect>().stretch();
    Image& img = o.add<Image>();
    img.color = colour;
    return img;
}

// Makes a dark button with a bold label stretched over it. The font is half the button's height,
// so a button 110 high gets size 55.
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
    // The overlay is found by object name, so renaming the object in one place only would build a
    // second overlay on every call.
    if (GameObject* o = engine.persistentScene().find("HouseAds"))
        if (auto* overlay = o->get<HouseAdOverlay>()) return *overlay;
    GameObject& root = engine.persistentScene().create("HouseAds");
    root.add<UIRect>().stretch();
    Canvas& canvas = root.add<Canvas>();
    canvas.sortingOrder = 1000;  // over every screen of the game
    HouseAdOverlay& overlay = root.add<HouseAdOverlay>();
    // Has to come after the Canvas is added, because build() calls placeBanner(), which reads the
    // canvas's scale.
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
    // The listener is added once and reads bannerPress_ at the press, so showBanner() can change
    // the action without touching the button. After hideBanner() it is empty and a press does
    // nothing.
    banner.add<Button>().addListener([this] {
        if (bannerPress_) bannerPress_();
    });
    banner.setActive(false);
    banner_ = Ref<GameObject>(banner);
    bannerImage_ = Ref<Image>(bannerImage);
    bannerRect_ = Ref<UIRect>(rect);
    placeBanner();

    GameObject& inter = scene.create("AdInterstitial", &root);
    inter.add<UIRect>().stretch();
    inter.add<Image>().color = Color{0.02f, 0.01f, 0.06f, 0.92f};  // takes every press meant for the game
    Image& interImage = panelImage(inter, "AdCreative", Color::white());
    interImage.preserveAspect = true;
    // The interstitial and the video share fullPress_; whichever is shown sets it.
    interImage.gameObject().add<Button>().addListener([this] {
        if (fullPress_) fullPress_();
    });
    // The skipped flag has no effect here: closeFullScreen() passes it on for videos only.
    textButton(inter, "AdClose", "\u2715", {1, 1}, {-90, -90}, {120, 120},
               [this] { closeFullScreen(false); });
    GameObject& badge = scene.create("AdBadge", &inter);
    badge.add<UIRect>().place({0, 1}, {80, -70}, {110, 64});
    Image& badgeBack = badge.add<Image>();
    badgeBack.color = Color{0.08f, 0.06f, 0.16f, 0.82f};
    // The badge is a notice, not a control, so its background does not take presses.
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
    // Lets fillAmount draw the bar partly; Update() moves it from 0 to 1 as the video runs.
    bar.fillMethod = FillMethod::Horizontal;
    bar.raycastTarget = false;
    GameObject& countdownObject = scene.create("AdCountdown", &video);
    countdownObject.add<UIRect>().place({0, 1}, {260, -80}, {440, 100});
    Text& countdown = countdownObject.add<Text>();
    countdown.fontSize = 44;
    countdown.bold = true;
    countdown.outlineWidth = 3;
    // Skip and close sit in the same top right corner and would overlap. Update() keeps them
    // apart: Skip goes off in the same step that turns close on.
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

// Sets the strip's size for the present window. It runs from build() and then on each Update()
// while the banner is active.
void HouseAdOverlay::placeBanner() {
    UIRect* rect = bannerRect_.get();
    if (!rect) return;
    // The standard banner at the display's density, whatever the window's shape; it follows a resize.
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vec2 pixels = bannerPixels(screen, Screen::density());
    const float scale = gameObject().get<Canvas>()->scaleFactor();
    // The rect is measured in canvas units, so pixels are divided by the canvas scale: at a scale
    // of 2, 640 x 100 pixels become 320 x 50 units.
    rect->sizeDelta = {pixels.x / scale, pixels.y / scale};
}

// There is one strip, so a second call replaces the picture and press action of the first.
void HouseAdOverlay::showBanner(const HouseCreative& creative, std::function<void()> onPress) {
    bannerImage_->sprite = creative.picture;
    bannerPress_ = std::move(onPress);
    banner_->setActive(true);
}

void HouseAdOverlay::hideBanner() {
    if (GameObject* b = banner_.get()) b->setActive(false);
    // Dropping the callback also releases what it captured.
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
    // Clears the other kind's close callback, so that only this ad's remains; showVideo() does the
    // same in reverse.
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
    // At least one second, so a creative with 0 seconds runs for 1. This also keeps Update() from
    // dividing by zero when it fills the bar.
    videoSeconds_ = videoLeft_ = std::max(1.0f, creative.seconds);
    skipAfter_ = skipAfter;
    videoEnded_ = false;
    skip_->setActive(false);
    close_->setActive(false);
    video_->setActive(true);
    // Writes the countdown and bar at once, so the last video's closing text is not seen. It has
    // to come last, since Update() returns early unless the video is active and not ended.
    Update();
}

void HouseAdOverlay::closeFullScreen(bool skipped) {
    // Read before both trees are hidden, because afterwards nothing tells which kind was open.
    const bool wasVideo = video_ && video_->activeSelf();
    if (interstitial_) interstitial_->setActive(false);
    if (video_) video_->setActive(false);
    fullPress_ = {};
    if (wasVideo) {
        // The callback is taken out before it runs, so a handler may show the next ad straight
        // away. Clearing the member afterwards would wipe the new ad's callback.
        if (auto done = std::exchange(videoClose_, {})) done(skipped);
    } else if (auto done = std::exchange(interstitialClose_, {})) {
        done();
    }
}

void HouseAdOverlay::Update() {
    if (GameObject* b = banner_.get(); b && b->activeSelf()) placeBanner();
    if (!video_ || !video_->activeSelf() || videoEnded_) return;
    // Unscaled time keeps the countdown running when the game's time is slowed or stopped.
    videoLeft_ -= Time::unscaledDeltaTime();
    const float watched = videoSeconds_ - videoLeft_;
    if (videoLeft_ <= 0) {
        // Set before the callback runs; later frames then return early and the end is reported
        // once.
        videoEnded_ = true;
        videoLeft_ = 0;
        // A negative skipAfter_ marks a rewarded video, which decides the wording here and below.
        countdown_->text = skipAfter_ < 0 ? "Reward earned!" : "Thanks for watching";
        videoBar_->fillAmount = 1;
        skip_->setActive(false);
        close_->setActive(true);
        // Comes last, so the close control and final text are already in place if the handler
        // changes the overlay.
        if (auto end = std::exchange(videoEnd_, {})) end();
        return;
    }
    // Rounded up, so 4.2 seconds left reads 5, and the text does not show 0 while the video still
    // runs.
    const int left = static_cast<int>(std::ceil(videoLeft_));
    // With 15 seconds and skipAfter_ 5, 1.5 seconds watched gives "Skip in 4 s"; at 5 watched it
    // becomes "Ad ends in 10 s".
    if (skipAfter_ < 0)
        countdown_->text = "Reward in " + std::to_string(left) + " s";
    else if (watched < skipAfter_)
        countdown_->text =
            "Skip in " + std::to_string(static_cast<int>(std::ceil(skipAfter_ - watched))) + " s";
    else
        countdown_->text = "Ad ends in " + std::to_string(left) + " s";
    // Uses the same threshold as the text, so the button appears as "Skip in" goes away. A video
    // no longer than skipAfter_ ends first and offers the close control instead.
    skip_->setActive(skipAfter_ >= 0 && watched >= skipAfter_);
    videoBar_->fillAmount = std::clamp(watched / videoSeconds_, 0.0f, 1.0f);
}

}  // namespace engine
