#pragma once
// The extra-time offers of the level scene: the dimming overlay, the spin-bonus offer, the video offer
// with its 10-second ring and the announcement of the granted seconds. Every value the offers take
// "from the scene" is set here, on the level controller's offers component.
#include "platform/core/GameObject.h"

namespace glimmer {

class ExtraTimeOffers;

/// Builds the offers under `canvas` (the level flow's panel canvas), hidden, and hands them to
/// `offers`. Build them before the end screens, which open over a failed offer.
void buildExtraTimeOffers(engine::GameObject& canvas, ExtraTimeOffers& offers);

}  // namespace glimmer
