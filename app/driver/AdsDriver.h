#pragma once
// The ad layer's part of the script driver: commands that steer the scripted ad networks and wait for
// downloads, and the dump fields "ads", "consent" and "promo".
//
//   net idle [SECONDS]     frames until no download is in flight (at most SECONDS of real time, 20)
//   ads video ready|notready                 the video-ad network has a video or not
//   ads video result finished|skipped|failed the outcome of the video now showing
//   ads interstitial loaded|notloaded        the interstitial (and later loads) filled or not
//   ads reward load-failed MESSAGE           the rewarded video failed to load
//   ads reward rewarded AMOUNT TYPE          the rewarded video granted its reward
#include <string>

#include "platform/driver/ScriptDriver.h"

namespace glimmer {

/// Installs the ad networks before the engine starts: `choice` "house" (the maker's ad server) or
/// "scripted"; empty: scripted for head-less runs, house for the window.
void installAdNetworks(const std::string& choice, bool headless);

/// For runs that skip the main menu (--level, --scene Play, `level N`): makes the ad manager the menu
/// would have made, once per run, unless the active scene is the consent question or the splash (the
/// menu follows those; no ad is asked for before the consent answer).
void makeAdManagerPastTheMenu(engine::Engine& engine);

/// Adds the commands and dump fields above.
void addAdsDriver(engine::ScriptDriver& driver);

}  // namespace glimmer
