/*
 * Gives a test program an identity whose assets come from the fixture folder; GameIdentity.cpp
 * defines the same function, so a program links only one.
 */
#include "platform/core/AppIdentity.h"
#include "support/TestIdentity.h"

namespace testsupport {

void useSuiteIdentity() {
    engine::setAppIdentity({.name = "Engine tests",
                            .settingPrefix = "ENGINE_TEST_",
                            .dataFolderName = "engine-tests",
                            .assetFolder = TEST_FIXTURE_DIR,
                            .windowIcon = {},
                            .windowClass = "engine-tests"});
}

}  // namespace testsupport
