#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Settings, EnvironmentOverridesTheDefaultUnlessEmpty) {
    unsetenv("GLIMMERDROP_TEST_ONLY_URL");
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://default");
    setenv("GLIMMERDROP_TEST_ONLY_URL", "https://override", 1);
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://override");
    setenv("GLIMMERDROP_TEST_ONLY_URL", "", 1);
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://default");
    unsetenv("GLIMMERDROP_TEST_ONLY_URL");
}

}  // namespace
