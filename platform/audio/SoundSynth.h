#pragma once
// Renders a parsed sound recipe (SoundRecipe.h) into a clip: each sound is synthesised and mixed in,
// then the effects run on the mix. A loop is rendered round, so its end flows into its start.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

/// The recipe's sound as a clip named after the recipe, its samples made on first use. Deterministic:
/// the same recipe renders the same samples.
std::shared_ptr<const AudioClip> renderSound(const SoundRecipe& recipe);

}  // namespace engine
