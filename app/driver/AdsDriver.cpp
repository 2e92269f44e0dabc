/*
 * Lets a driver script steer the scripted ad networks and wait for downloads, and adds the state
 * of ads, consent and promotions to the dump. addAdsDriver wires it up: a module in the engine's
 * event step delivers scripted loads and watches the consent object, while the `ads` command acts
 * through two accessors that throw when the house networks are installed. The dump writers read
 * live state, except for two consent findings, which come from a copy that outlives the consent
 * scene.
 */
#include "app/driver/AdsDriver.h"

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "ads/GDPR_Implementation.h"
#include "ads/GameManager.h"
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "ads/promo/KorrantAdvertisementPlugin.h"
#include "app/Startup.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Http.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/Preferences.h"

namespace glimmer {
namespace {

using Args = engine::ScriptDriver::Args;
using engine::ScriptError;

// Head-less runs wait up to this long in each frame for the downloads in flight, so a script meets a
// quick server's answer in the same frame on every run.
constexpr long kHeadlessLockstepMs = 500;

// What the consent step showed last, kept after its scene has gone.
struct ConsentSeen {
    bool present = false;
    int networkCount = 0;
    std::string country;
};
// Written by ConsentWatch::copy and read by writeConsent. Until a consent object has been seen,
// the dump gets a count of 0 and an empty country from it.
ConsentSeen consentSeen;

// Rides on the consent object and copies what the step found, also in its last frame.
class ConsentWatch : public engine::Component {
public:
    GDPR_Implementation* watched = nullptr;  // on the same object: removed with this one, never before
    // `watched` is still null between add() and the assignment in observeConsent.
    void copy() {
        if (auto* gdpr = watched) {
            consentSeen.present = true;
            consentSeen.networkCount = gdpr->networkCount;
            consentSeen.country = gdpr->countryName;
        }
    }
    void Update() override { copy(); }
    void OnDestroy() override { copy(); }
};

// Can be called any number of times: the watch is added only if the object has none yet. Copying
// at once means a caller needs no Update first to see current values. Without a "GDPR" object in
// the active scene, the last copy stays as it was.
void observeConsent(engine::Engine& engine) {
    if (engine::GameObject* o = engine.activeScene().find("GDPR"))
        if (o->get<GDPR_Implementation>()) {
            if (!o->get<ConsentWatch>()) o->add<ConsentWatch>().watched = o->get<GDPR_Implementation>();
            o->get<ConsentWatch>()->copy();
        }
}

// Once a frame, with the events: the scripted loads report, and the consent step is watched.
class AdsDriverModule final : public engine::EngineModule {
public:
    // The network is looked up afresh on each call and is null with the house ones, which then
    // have nothing to deliver.
    void pollEvents(engine::Engine& engine) override {
        if (engine::ScriptedAdNetwork* scripted = scriptedAdNetwork()) scripted->deliver();
        observeConsent(engine);
    }
};

// Throws instead of returning null, so the commands can use the result directly and the script's
// writer learns which option is in the way.
engine::ScriptedAdNetwork& ads() {
    engine::ScriptedAdNetwork* scripted = scriptedAdNetwork();
    if (!scripted) throw ScriptError("the ad networks are the house ones (--ads house): nothing to steer");
    return *scripted;
}
engine::ScriptedVideoAdNetwork& videos() {
    engine::ScriptedVideoAdNetwork* scripted = scriptedVideoAdNetwork();
    if (!scripted) throw ScriptError("the ad networks are the house ones (--ads house): nothing to steer");
    return *scripted;
}

// Gives back a text that was split into arguments, with single spaces: from 2, "reward load-failed
// no fill" yields "no fill". A start past the end yields an empty text.
std::string joinFrom(const Args& args, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
    return text;
}

void adsCommand(const Args& a) {
    if (a.size() < 2) throw ScriptError("usage: ads video|interstitial|reward ...");
    const std::string& what = a[0];
    const std::string& how = a[1];
    if (what == "video" && (how == "ready" || how == "notready")) {
        videos().ready = how == "ready";
    } else if (what == "video" && how == "result") {
        // Has to come before a[2] is read, since the test at the top vouches for two words only.
        engine::ScriptDriver::expectArgs(a, 3, "ads video result finished|skipped|failed");
        engine::VideoResult r;
        if (a[2] == "finished")
            r = engine::VideoResult::Finished;
        else if (a[2] == "skipped")
            r = engine::VideoResult::Skipped;
        else if (a[2] == "failed")
            r = engine::VideoResult::Failed;
        else
            throw ScriptError("a video ends finished, skipped or failed, not '" + a[2] + "'");
        // A false answer becomes a script error, so a result sent while no video is showing does
        // not pass unnoticed.
        if (!videos().finish(r)) throw ScriptError("no video is showing");
    } else if (what == "interstitial" && (how == "loaded" || how == "notloaded")) {
        ads().setInterstitialFill(how == "loaded");
    } else if (what == "reward" && how == "load-failed") {
        // The reason is optional; without further words it is empty.
        ads().rewardLoadFailed(joinFrom(a, 2));
    } else if (what == "reward" && how == "rewarded") {
        engine::ScriptDriver::expectArgs(a, 4, "ads reward rewarded AMOUNT TYPE");
        ads().rewardRewarded(engine::ScriptDriver::numberArg(a, 2, "reward amount"), joinFrom(a, 3));
    } else {
        throw ScriptError("unknown ads command '" + what + " " + how + "'");
    }
}

// Runs whole frames until no download is in flight, so the game keeps moving while it waits. The
// test comes after the frame: even "net idle 0" runs one, which gives the game a chance to start a
// request. Reaching the limit is no error, and a quit request ends the wait early. The limit is
// real time from the steady clock, not game time.
void netCommand(engine::ScriptDriver& driver, const Args& a) {
    if (a.empty() || a[0] != "idle") throw ScriptError("usage: net idle [SECONDS]");
    const double limit = a.size() > 1 ? engine::ScriptDriver::numberArg(a, 1, "seconds") : 20.0;
    if (limit < 0 || limit > 600) throw ScriptError("net idle waits 0 to 600 seconds");
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    engine::Engine& engine = driver.engine();
    do {
        engine.frame();
        // A short rest, so that waiting does not keep a processor core busy.
        if (engine::httpInFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (engine::httpInFlight() > 0 && std::chrono::steady_clock::now() < until &&
             !engine.quitRequested());
}

// The counters come from whichever network is installed, house or scripted. Only "videoShowing"
// needs the scripted one, and the key is left out without it.
void writeAds(engine::JsonWriter& json) {
    const engine::AdStats& s = engine::adNetwork().stats();
    json.beginObject();
    json.key("bannerShown").value(engine::adNetwork().bannerShown());
    json.key("bannerViews").value(s.bannerViewsCreated);
    json.key("bannerRequests").value(s.bannerRequests);
    json.key("interstitialRequests").value(s.interstitialRequests);
    json.key("interstitialShows").value(s.interstitialShows);
    json.key("rewardedRequests").value(s.rewardedRequests);
    json.key("videos").beginObject();
    for (const auto& [placement, count] : engine::videoAdNetwork().shownByPlacement())
        json.key(placement).value(count);
    json.endObject();
    if (engine::ScriptedVideoAdNetwork* scripted = scriptedVideoAdNetwork())
        json.key("videoShowing").value(scripted->showingPlacement());
    // An empty "npa" extra on the last request is written as null, so a reader need not tell an
    // empty string from a real value.
    const std::string npa = s.lastRequest.extra("npa");
    json.key("npa");
    if (npa.empty())
        json.null();
    else
        json.value(npa);
    json.key("manager").value(static_cast<bool>(GameManager::instance));
    json.key("requests").beginArray();
    for (const std::string& r : s.requestLog) json.value(r);
    json.endArray();
    json.endObject();
}

// Looks at the consent object first, so changes made since the last frame are in the dump. The
// preferences fall back to 0, which makes a key that was never stored look the same as a stored 0.
void writeConsent(engine::Engine& engine, engine::JsonWriter& json) {
    observeConsent(engine);
    engine::Preferences& prefs = engine::preferences();
    json.beginObject();
    json.key("NPA").value(GDPR_Implementation::NPA);
    json.key("consentCheck").value(prefs.getInt("consentCheck", 0));
    json.key("isEUCountry").value(prefs.getInt("isEUCountry", 0));
    json.key("networkCount").value(consentSeen.networkCount);
    json.key("code").value(consentSeen.country);
    json.endObject();
}

void writePlacement(engine::JsonWriter& json, adType type) {
    const PromoLists& lists = KorrantAdvertisementBanner::listsOf(type);
    json.beginObject();
    json.key("ready").value(KorrantAdvertisementBanner::readyFlag(type));
    json.key("links").beginArray();
    for (const std::string& l : lists.playStoreURL) json.value(l);
    json.endArray();
    // Counts the slots that hold a picture, not the slots: three entries with one empty give 2.
    int pictures = 0;
    for (const engine::Sprite& s : lists.preLoadedImages)
        if (s) ++pictures;
    json.key("pictures").value(pictures);
    json.endObject();
}

void writePromo(engine::ScriptDriver& driver, engine::JsonWriter& json) {
    json.beginObject();
    json.key("IAS");
    writePlacement(json, adType::IAS);
    json.key("Themes");
    writePlacement(json, adType::Themes);
    json.key("Quit");
    writePlacement(json, adType::Quit);
    json.key("banners").beginArray();
    std::vector<KorrantAdvertisementBanner*> banners;
    driver.engine().activeScene().findObjectsOfType(banners, true);
    driver.engine().persistentScene().findObjectsOfType(banners, true);
    // Shared by both scenes, so a persistent banner named like one in the active scene gets the
    // next number. The suffix follows the search order and is no lasting identity.
    std::map<std::string, int> seen;  // a name that repeats gets "#2", "#3"... as in "texts"
    for (KorrantAdvertisementBanner* b : banners) {
        const std::string& name = b->gameObject().name();
        const int n = ++seen[name];
        json.beginObject();
        json.key("name").value(n == 1 ? name : name + "#" + std::to_string(n));
        json.key("active").value(b->gameObject().activeInHierarchy());
        json.key("indexOfList").value(b->indexOfList);
        json.key("link").value(b->bannerPlayStoreLink);
        // The image pointer is tested first; a banner without an image reports false.
        json.key("picture").value(b->bannerImage && b->bannerImage->sprite.loaded());
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

}  // namespace

// The lambdas keep references to the driver and its engine, so the engine has to live for as long
// as the driver may run commands or dump.
void addAdsDriver(engine::ScriptDriver& driver) {
    engine::Engine& engine = driver.engine();
    if (engine.config().backend == engine::Backend::Headless)
        engine::setDefaultHttpLockstep(kHeadlessLockstepMs);
    engine.install(std::make_unique<AdsDriverModule>());
    // Catches a consent object that is already in the scene, before the module's first turn.
    observeConsent(engine);
    driver.addCommand("ads", adsCommand);
    driver.addCommand("net", [&driver](const Args& a) { netCommand(driver, a); });
    driver.addDumpField("ads", writeAds);
    driver.addDumpField("consent", [&engine](engine::JsonWriter& json) { writeConsent(engine, json); });
    driver.addDumpField("promo", [&driver](engine::JsonWriter& json) { writePromo(driver, json); });
}

}  // namespace glimmer
