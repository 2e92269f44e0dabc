#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "support/TestIdentity.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never reach out of the machine: every network address points at a closed local port unless
    // a test starts its own server and sets the address itself. Games that tests start inherit these.
    for (const char* name :
         {"GEOLOCATION_URL", "FEED_IAS_URL", "FEED_QUIT_URL", "FEED_THEME_URL", "AD_SERVER_URL"})
        setenv((std::string("GLIMMERDROP_") + name).c_str(), "http://127.0.0.1:9/", 0);
#ifdef GLIMMER_TESTS_RUN_GAME
    // ctest hands the game's path to the tests that run it; run by hand, they skip, and say so once.
    if (!std::getenv("GLIMMERDROP_BIN"))
        std::fprintf(stderr,
                     "GLIMMERDROP_BIN is not set: the tests that run the game are skipped. Run them through "
                     "ctest, or set GLIMMERDROP_BIN=%s\n",
                     GLIMMER_TESTS_RUN_GAME);
#endif
    engine::setLogEcho(false);  // tests read the log ring; stderr stays for failures
    testsupport::useSuiteIdentity();
    return RUN_ALL_TESTS();
}
