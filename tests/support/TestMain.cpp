#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/TestIdentity.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::setLogEcho(false);  // tests read the log ring; stderr stays for failures
    testsupport::useSuiteIdentity();
    return RUN_ALL_TESTS();
}
