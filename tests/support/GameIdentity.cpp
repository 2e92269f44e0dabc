#include "app/Game.h"
#include "support/TestIdentity.h"

namespace testsupport {

void useSuiteIdentity() { engine::setAppIdentity(glimmer::gameIdentity()); }

}  // namespace testsupport
