/*
 * Looks up a named setting through the environment, where the variable's name is the program's
 * prefix followed by the setting's name, and falls back to the caller's default. The environment
 * and the identity are shared by the process, so each test puts back what it changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/AppIdentity.h"
#include "platform/services/Settings.h"

namespace {

TEST(Settings, EnvironmentOverridesTheDefaultUnlessEmpty) {
    unsetenv("ENGINE_TEST_TEST_ONLY_URL");
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://default");
    setenv("ENGINE_TEST_TEST_ONLY_URL", "https://override", 1);
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://override");
    setenv("ENGINE_TEST_TEST_ONLY_URL", "", 1);
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://default");
    unsetenv("ENGINE_TEST_TEST_ONLY_URL");
}

TEST(Settings, ThePrefixIsTheProgramsOwn) {
    const engine::AppIdentity saved = engine::appIdentity();
    engine::AppIdentity other = saved;
    other.settingPrefix = "OTHER_PROGRAM_";
    engine::setAppIdentity(other);
    setenv("OTHER_PROGRAM_TEST_ONLY_URL", "https://other", 1);
    // Both variables are set at once, so the answer shows which prefix was used.
    setenv("ENGINE_TEST_TEST_ONLY_URL", "https://suite", 1);
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://other");
    engine::setAppIdentity(saved);
    EXPECT_EQ(engine::setting("TEST_ONLY_URL", "https://default"), "https://suite");
    unsetenv("OTHER_PROGRAM_TEST_ONLY_URL");
    unsetenv("ENGINE_TEST_TEST_ONLY_URL");
}

}  // namespace
