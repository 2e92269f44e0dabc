/*
 * Builds an Audio that holds no device, so hasDevice() answers false.
 */
#include "platform/Audio.h"

namespace engine {

Audio::Audio(bool) : device_(false) {}
Audio::~Audio() = default;

}  // namespace engine
