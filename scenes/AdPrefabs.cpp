/*
 * Builds the ad-related objects that scenes share, wiring each one before handing it back. Two of
 * them, the ad manager and the promotion feeds, are marked to survive scene loads, so their makers
 * guard against a second copy in different ways: one by a flag, the other by a search by name. The
 * banner makers all end in makePromotionBanner, which puts the button and the banner on one
 * object. The consent settings are built inside a build scope, because their component reads
 * references that exist only at the end of the build.
 */
#include "scenes/AdPrefabs.h"

#include "ads/AdNetworkScript.h"
#include "ads/GDPR_Implementation.h"
#include "ads/GDPR_Settings.h"
#include "ads/GameManager.h"
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "ads/promo/KorrantAdvertisementIASPlugin.h"
#include "ads/promo/KorrantAdvertisementQuitPlugin.h"
#include "ads/promo/KorrantAdvertisementThemesPlugin.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Image.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"

namespace glimmer::prefabs {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using panelkit::buttonOutline;
using panelkit::call;
using panelkit::node;

}  // namespace

// The stored consent value is read before the object exists, so the components added below already
// find it in place; without a stored value it is 0. This function neither reads nor sets the
// once-per-run flag: calling it twice makes two surviving objects.
GameObject& gameManagerTemplate(engine::Scene& scene) {
    // The consent value starts as stored, also when this run began past the consent scene.
    GDPR_Implementation::NPA = engine::preferences().getInt("NPA", 0);
    GameObject& object = scene.create("GameManager");
    object.add<AdNetworkScript>();  // GameManager looks it up on its own object at creation
    object.add<GameManager>();
    engine::Engine::current().dontDestroyOnLoad(object);
    return object;
}

// The flag is raised before the object is made, and nothing here lowers it again, so a second call
// returns null even if the first object has since been destroyed.
GameObject* makeGameManager(engine::Scene& scene) {
    if (PlayerInfo::isGamesGuiActivated) return nullptr;
    PlayerInfo::isGamesGuiActivated = true;
    return &gameManagerTemplate(scene);
}

// The guard searches the persistent scene by name, so the name given to create below must stay the
// same as the one searched for. If only one of them changed, each call would add another surviving
// set of feeds.
GameObject* makePromotionFeeds(engine::Scene& scene) {
    // The object survives every scene load, so finding it means it was made in this run.
    if (engine::Engine::current().persistentScene().find("KorrantAdvertisement")) return nullptr;
    GameObject& object = scene.create("KorrantAdvertisement");
    object.add<KorrantAdvertisementIASPlugin>();
    object.add<KorrantAdvertisementQuitPlugin>();
    object.add<KorrantAdvertisementThemesPlugin>();
    engine::Engine::current().dontDestroyOnLoad(object);
    return &object;
}

// The clickable button and the banner it opens share one object, so the whole banner area reacts
// to a tap. The type is set right after the component is added, before the caller gets the banner,
// and callers may then adjust it further, as the theme tiles do.
KorrantAdvertisementBanner& makePromotionBanner(GameObject& parent, std::string name, adType type,
                                                Vec2 position, Vec2 size) {
    GameObject& object = node(parent, std::move(name), {0.5f, 0.5f}, position, size);
    engine::Button& button = object.add<engine::Button>();
    KorrantAdvertisementBanner& banner = object.add<KorrantAdvertisementBanner>();
    banner.bannerType = type;
    // The listener is bound through a Ref, not a raw pointer, since the button stores it for later
    // clicks.
    engine::Ref<KorrantAdvertisementBanner> ref(banner);
    button.addListener(call(ref, &KorrantAdvertisementBanner::OpenLinkOnClick));
    return banner;
}

KorrantAdvertisementBanner& makeIASBanner(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    return makePromotionBanner(parent, std::move(name), adType::IAS, position, size);
}

KorrantAdvertisementBanner& makeQuitBanner(GameObject& parent, Vec2 position) {
    return makePromotionBanner(parent, "QuitBanner", adType::Quit, position, {760, 380});
}

// The frame hangs from the top centre of the list's content, and the banner sits inside it,
// smaller and slightly lower so that the frame's border shows. For a size of 400 x 300 the banner
// is 336 x 234 and its centre lies 6 units below the frame's centre.
KorrantAdvertisementBanner& makeThemePromoTile(GameObject& content, int k, Vec2 position, Vec2 size) {
    GameObject& frame = node(content, "ThemePromoFrame" + std::to_string(k), {0.5f, 1}, position, size);
    kit::fullImage(frame, "ThemePromoFrameArt" + std::to_string(k), "ui/ad-frame.svg").preserveAspect = false;
    KorrantAdvertisementBanner& tile =
        makePromotionBanner(frame, "ThemePromo" + std::to_string(k), adType::Themes, {0, -size.y * 0.02f},
                            {size.x * 0.84f, size.y * 0.78f});
    // The record number matches the number in the names, so tile 2 is "ThemePromo2" and shows
    // record 2.
    tile.indexOfList = k;
    tile.changeBannerOnDisable = false;
    return tile;
}

// The size is captured by value, because the returned function can run long after the caller's
// variable is gone. The proportions repeat those of makeThemePromoTile; change both together or
// the two kinds of tile will differ. Here the frame is made without a parent and the names carry
// no number.
std::function<GameObject&(engine::Scene&)> themePromoTemplate(Vec2 size) {
    return [size](engine::Scene& scene) -> GameObject& {
        GameObject& frame = scene.create("ThemePromoFrame");
        frame.add<engine::UIRect>().place({0.5f, 1}, {0, 0}, size);
        kit::fullImage(frame, "ThemePromoFrameArt", "ui/ad-frame.svg").preserveAspect = false;
        KorrantAdvertisementBanner& tile = makePromotionBanner(
            frame, "ThemePromo", adType::Themes, {0, -size.y * 0.02f}, {size.x * 0.84f, size.y * 0.78f});
        tile.changeBannerOnDisable = false;
        return frame;
    };
}

GDPR_Settings& makeConsentSettings(GameObject& parent, Vec2 entryPosition) {
    // Its Awake reads the entry and the panel: wait until both are set, also when made during play.
    engine::Scene::BuildScope scope(parent.scene());
    GameObject& holder = parent.scene().create("GDPR_Settings", &parent);
    holder.add<engine::UIRect>().stretch();
    GDPR_Settings& settings = holder.add<GDPR_Settings>();
    engine::Ref<GDPR_Settings> ref(settings);
    engine::Button& entry = wideButton(holder, "personalizedAdsButton", "blue", "Ad Privacy", entryPosition,
                                       call(ref, &GDPR_Settings::personalizedAdsButtonFun), 460);
    GameObject& menu = parent.scene().create("personalizedAdsMenu", &holder);
    menu.add<engine::UIRect>().stretch();
    // The dim layer is made before the window so that it lies behind it.
    GameObject& dim = parent.scene().create("PersonalizedAdsDim", &menu);
    dim.add<engine::UIRect>().stretch();
    dim.add<engine::Image>().color = {0.05f, 0.02f, 0.12f, 0.6f};
    GameObject& card = panelWindow(menu, "PersonalizedAdsWindow", "Ad Privacy", {940, 1100});
    engine::Text& body = kit::label(card, "PersonalizedAdsText",
                                    "May we use data about how you play to show ads that suit you better?",
                                    {0.5f, 0.5f}, {0, 170}, {780, 360}, 44, false);
    body.color = Color::hex(0x3a1670);
    wideButton(card, "settingsYesPersonalizedAds", "green", "Yes, please", {0, -150},
               call(ref, &GDPR_Settings::yesPersonalizedAds), 640);
    wideButton(card, "settingsNoPersonalizeAds", "blue", "No, thanks", {0, -330},
               call(ref, &GDPR_Settings::noPersonalizeAds), 560);
    engine::Text& policy = kit::label(card, "settingsPrivacyPolicy", "Read our Privacy Policy", {0.5f, 0.5f},
                                      {0, -455}, {600, 70}, 38, false);
    policy.color = Color::hex(0x2a55d8);
    // The label itself is the link: it has to be a raycast target for the button added to the same
    // object to receive taps.
    policy.raycastTarget = true;
    policy.gameObject().add<engine::Button>().addListener(call(ref, &GDPR_Settings::privacyPolicy));
    settings.personalizedAdsButton = engine::Ref<GameObject>(entry.gameObject());
    settings.personalizedAdsMenu = engine::Ref<GameObject>(menu);
    return settings;
}

GameObject& panelWindow(GameObject& parent, std::string name, std::string title, Vec2 size) {
    // The consent question is the first thing a new player sees: it stands still rather than popping in.
    return panelkit::window(parent, std::move(name), std::move(title), size, 0, /*popIn=*/false);
}

engine::Button& wideButton(GameObject& parent, std::string name, std::string colour, std::string text,
                           Vec2 position, std::function<void()> onClick, float width) {
    return panelkit::wideButton(parent, std::move(name), std::move(colour), std::move(text), position,
                                std::move(onClick), width);
}

}  // namespace glimmer::prefabs
