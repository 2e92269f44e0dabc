#pragma once
// The product's fixed texts and its build settings. Texts are the game's own and used exactly. Settings
// (store links, privacy address, ad identifiers) have defaults here and can be overridden by the
// environment variable GLIMMERDROP_<NAME> named beside each one (see platform/services/Settings.h); they are
// read once, at program start. ProductInfo is only ever read through these class-wide values.
#include <array>
#include <string>

#include "platform/core/AppIdentity.h"
#include "platform/services/Settings.h"

namespace glimmer {

class ProductInfo {
public:
    static inline const std::string gameName = "Glimmerdrop Game";
    /// Body of every share; the store link follows it directly, hence the trailing blank.
    static inline const std::string shareGameText =
        "Glimmerdrop Game is a fast paced stress release game, get rid of anger & have fun with its "
        "beautiful "
        "graphics.\n Free Download\n ";
    static inline const std::string rateGameText =
        "Please rate or Glimmerdrop Game on Google Play to give us valuable feedback!";
    static inline const std::string spinUnlockedText = "Free Spin Is Ready, Collect Your Reward!";

    /// What the engine is told of the game: its name, setting prefix, data folder and asset folder.
    static engine::AppIdentity identity();
    // The settings below are read during static initialisation, so the engine must know the setting
    // prefix first: an inline member is initialised before the ones declared after it. app/Game.cpp
    // hands the identity over again at start, where a reader expects it.
    static inline const bool identityHandedOver = (engine::setAppIdentity(identity()), true);

    // Settings, each overridable by the environment variable named after it. Declared in this order on
    // purpose: the store links are built from the bundle id.
    static inline const std::string BundleIdentifier =  // GLIMMERDROP_BUNDLE_IDENTIFIER
        engine::setting("BUNDLE_IDENTIFIER", "com.glimmerdrop.game");
    static inline const std::string RateMeUrl =  // GLIMMERDROP_RATE_ME_URL
        engine::setting("RATE_ME_URL", "market://details?id=" + BundleIdentifier);
    /// The maker's developer page, for the main menu's "More Games".
    static inline const std::string MoreGamesUrl =  // GLIMMERDROP_MORE_GAMES_URL
        engine::setting("MORE_GAMES_URL", "market://dev?id=Glimmerdrop");
    /// A store search for the maker's games, for the pause screen's "More Games".
    static inline const std::string MoreGamesSearchUrl =  // GLIMMERDROP_MORE_GAMES_SEARCH_URL
        engine::setting("MORE_GAMES_SEARCH_URL", "market://search?q=pub:Glimmerdrop");
    static inline const std::string privacyPolicyUrl =  // GLIMMERDROP_PRIVACY_POLICY_URL
        engine::setting("PRIVACY_POLICY_URL", "https://glimmerdrop.com/privacy");
    static inline const std::string adNetworkAppID =  // GLIMMERDROP_AD_NETWORK_APP_ID
        engine::setting("AD_NETWORK_APP_ID", "glimmerdrop-app");
    static inline const std::string bannerID =  // GLIMMERDROP_BANNER_ID
        engine::setting("BANNER_ID", "glimmerdrop-banner");
    static inline const std::string interstitialID =  // GLIMMERDROP_INTERSTITIAL_ID
        engine::setting("INTERSTITIAL_ID", "glimmerdrop-interstitial");
    /// Not a setting: the rewarded-video request is made with this empty unit id.
    static inline const std::string rewardedVideoID = "";
    /// The maker's house-ad server (the desktop's ad networks).
    static inline const std::string adServerUrl =  // GLIMMERDROP_AD_SERVER_URL
        engine::setting("AD_SERVER_URL", "https://ads.glimmerdrop.com/v1");
    static inline const std::string videoNetworkGameID =  // GLIMMERDROP_VIDEO_NETWORK_GAME_ID
        engine::setting("VIDEO_NETWORK_GAME_ID", "glimmerdrop-video");

    static inline const std::array<std::string, 5> tutorialText{
        "Link Stars of the same color.\n(minimum 3 Stars)",
        "Stars can be linked in vertical, horizontal & diagonal position.",
        "In each level you're given a target to complete in given time. Link Stars, get points & complete "
        "levels.",
        "POWER-UPs\nUse powerups to get quick scores.",
        ">> If you link 2 Stars of same color you'll get -5 points for each Star, so always link more than "
        "two.\n"
        ">> If you link 3-5 Stars of same color you'll get 10 points for each Star.\n"
        ">> If you link 6 or more Stars of same color then you'll get 20 points for each Star.\n"
        ">> Time is the bigger factor for each level to complete so use it wisely. Make bigger combinations "
        "to get "
        "quick scores, as bigger the combination' higher the score you'll get. You can always get extra time "
        "by "
        "watching a short video, but remember you can only get it twice in each level. So what are you "
        "waiting "
        "for?\n"
        ">> Get ready to rock & roll.",
    };

    static inline const std::array<std::string, 4> tutorialTextStrings{
        "Link Stars of the same color.\n(minimum 3 Stars)",
        "Stars can be linked in vertical, horizontal & diagonal position.",
        "Make bigger combinations to get quick scores and to beat the timer.",
        "Use power-ups to get quick scores.",
    };
};

}  // namespace glimmer
