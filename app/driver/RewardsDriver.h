#pragma once
// The rewards' part of the script driver: the spin wheel, the pending notifications and the level
// controller's extra-time offers. The rewarded video of an offer is steered by the ad layer's
// commands (`ads video ready`, `ads video result finished`, app/driver/AdsDriver.h).
#include "platform/driver/ScriptDriver.h"

namespace glimmer {

/// Adds the dump fields "spin", "notifications" and "offers" and the command
/// `notify schedule ID SECONDS|cancel ID|wait SECONDS`.
void addRewardsDriver(engine::ScriptDriver& driver);

/// Installs the notification service of this run: the desktop one for the window (or when
/// GLIMMERDROP_NOTIFICATIONS=desktop), a recording one head-less, none for GLIMMERDROP_NOTIFICATIONS=off.
void chooseNotificationService(bool headless);
/// Lets the service finish its queued scheduler commands (a cancel just before quitting included)
/// while the program is still whole, then puts a recording one in its place.
void closeNotificationService();

}  // namespace glimmer
