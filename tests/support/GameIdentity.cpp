/*
 * Gives a test program the game's own identity, taken from ProductInfo.
 */
#include "levels/player/ProductInfo.h"
#include "support/TestIdentity.h"

namespace testsupport {

void useSuiteIdentity() {
    engine::setAppIdentity(glimmer::ProductInfo::identity());
}

}  // namespace testsupport
