#pragma once
// The rewards' part of the script driver: the spin wheel, the pending notifications and the level
// controller's extra-time offers. The rewarded video of an offer is steered by the ad layer's
// commands (`ads video ready`, `ads video result finished`, app/driver/AdsDriver.h).
#include "platform/driver/ScriptDriver.h"

namespace glimmer {

/// Adds the dump fields "spin", "notifications" and "offers" and the command
/// `notify schedule ID SECONDS|cancel ID|wait SECONDS`.
void addRewardsDriver(engine::ScriptDriver& driver);

}  // namespace glimmer
