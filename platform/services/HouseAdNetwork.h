#pragma once
// House ads: the desktop's ad network and video-ad network, served by the maker's own ad server over the
// HTTP layer and drawn by an overlay over the game (docs/ad-server.md describes the protocol).
//
// Every load asks the server for one creative (GET <AD_SERVER_URL>/ad?format=...&unit=...&npa=...),
// then downloads its picture; the ad is loaded once the picture has arrived. What a player sees:
//  * the banner: the picture in a 320 x 50 strip across the bottom of the screen, scaled to its width;
//  * the interstitial: the picture full screen over a dark backdrop, with a close control;
//  * videos (rewarded video, and the video-ad network's placements): the picture full screen with a
//    countdown; a skippable one offers "Skip" after 5 s, a rewarded one can only be closed at its end;
//  * a press on any creative opens its link through the address opener (http, https and market only).
// With no server configured (AD_SERVER_URL empty), unreachable or answering nonsense, every load fails
// with the reason as its message (and the HTTP layer's log line); nothing is drawn; the game plays on.
// Main thread only; the overlay lives among the surviving objects of the running engine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/VideoAdNetwork.h"

namespace engine {

class GameObject;
class Image;
class Text;
class UIRect;

/// One answer of the ad server, read from its JSON.
struct HouseAdAnswer {
    bool fill = false;
    std::string image;        // picture address (http/https)
    std::string link;         // opened on a press; may be empty
    float seconds = 15;       // videos: length of the countdown
    double rewardAmount = 1;  // rewarded video
    std::string rewardType = "reward";
    std::string error;  // why the answer gives no ad; empty when `fill`
};
/// Reads an answer; anything malformed gives fill false and the reason.
HouseAdAnswer parseHouseAdAnswer(std::string_view json);
/// The request address: server, format ("banner", "interstitial", "rewarded", "video"), unit id and
/// the request's extras as query parameters, each percent-encoded.
std::string houseAdRequestUrl(const std::string& server, std::string_view format, const std::string& unit,
                              const AdRequest& request);
/// The server to ask: `server`, or the AD_SERVER_URL setting when that is empty (and then none when
/// the setting is unset).
std::string houseAdServer(std::string server);
/// Opens a creative's link through the address opener; an empty link opens nothing.
void openHouseAdLink(const std::string& link);
/// Seconds a video runs before "Skip" is offered.
inline constexpr float kSkippableAfterSeconds = 5;

/// A loaded creative: picture and link.
struct HouseCreative {
    Sprite picture;
    std::string link;
    float seconds = 15;
    double rewardAmount = 1;
    std::string rewardType;
};

/// The surviving overlay that draws house ads; one per engine, made on first use.
class HouseAdOverlay final : public Component {
public:
    static HouseAdOverlay& get();

    void showBanner(const HouseCreative& creative, std::function<void()> onPress);
    void hideBanner();
    bool bannerVisible() const;
    void showInterstitial(const HouseCreative& creative, std::function<void()> onPress,
                          std::function<void()> onClose);
    /// `skipAfter` < 0: no skip. `onEnd` runs when the countdown reaches 0; `onClose(skipped)` when the
    /// player leaves it (by skip or by the close control after the end).
    void showVideo(const HouseCreative& creative, float skipAfter, std::function<void()> onPress,
                   std::function<void()> onEnd, std::function<void(bool skipped)> onClose);
    bool fullScreenShowing() const;

    void Update() override;

private:
    void placeBanner();
    void build();
    void closeFullScreen(bool skipped);
    Ref<GameObject> banner_, interstitial_, video_;
    Ref<Image> bannerImage_, interstitialImage_, videoImage_, videoBar_;
    Ref<UIRect> bannerRect_;
    Ref<Text> countdown_;
    Ref<GameObject> skip_, close_;
    std::function<void()> bannerPress_, fullPress_, videoEnd_, interstitialClose_;
    std::function<void(bool)> videoClose_;
    float videoSeconds_ = 0, videoLeft_ = 0, skipAfter_ = -1;
    bool videoEnded_ = false;
};

class HouseAdNetwork final : public AdNetwork {
public:
    /// `server` empty: the AD_SERVER_URL setting, and no server at all when that is unset.
    explicit HouseAdNetwork(std::string server = {});
    ~HouseAdNetwork() override;
    void initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, int width, int height,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    RewardedVideoAd& rewardedVideo() override;
    bool bannerShown() const override;

    /// Asks the server for a creative and its picture; `done` gets it, or the reason it failed.
    void fetch(std::string_view format, const std::string& unit, const AdRequest& request,
               std::function<void(const HouseCreative*, const std::string& error)> done);
    static void fetchCreative(const std::string& server, std::string_view format, const std::string& unit,
                              const AdRequest& request,
                              std::function<void(const HouseCreative*, const std::string& error)> done);
    void countShow() { ++stats_.interstitialShows; }
    void countLoadOf(const std::string& format, const std::string& unit, const AdRequest& request) {
        countLoad(format, unit, request);
    }

private:
    struct Rewarded;
    std::string server_;
    std::unique_ptr<Rewarded> rewarded_;
    std::vector<std::weak_ptr<BannerView>> banners_;
};

class HouseVideoAdNetwork final : public VideoAdNetwork {
public:
    explicit HouseVideoAdNetwork(std::string server = {});
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady() const override;
    void show(const std::string& placement, ResultCallback onResult) override;

private:
    void preload();
    std::string server_, gameId_;
    bool testMode_ = false;
    bool loading_ = false;
    double lastTry_ = -1000;
    std::unique_ptr<HouseCreative> ready_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
