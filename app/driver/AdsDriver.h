#pragma once
// The ad layer's part of the script driver: commands that steer the scripted ad networks and wait for
// downloads, and the dump fields "ads", "consent" and "promo". The networks themselves are installed
// at start-up (app/Startup.h).
//
//   net idle [SECONDS]     frames until no download is in flight (at most SECONDS of real time, 20)
//   ads video ready|notready                 the video-ad network has a video or not
//   ads video result finished|skipped|failed the outcome of the video now showing
//   ads interstitial loaded|notloaded        the interstitial (and later loads) filled or not
//   ads reward load-failed MESSAGE           the rewarded video failed to load
//   ads reward rewarded AMOUNT TYPE          the rewarded video granted its reward
#include "platform/driver/ScriptDriver.h"

namespace glimmer {

/// Adds the commands and dump fields above.
void addAdsDriver(engine::ScriptDriver& driver);

}  // namespace glimmer
