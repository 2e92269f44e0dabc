/*
 * Each test gets its own engine, built from one fixed configuration before the body and destroyed
 * after it, and steps it by hand.
 */
#pragma once
// A head-less engine without a renderer, for tests of scene behaviour.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"

namespace testsupport {

inline engine::EngineConfig quietConfig() {
    engine::EngineConfig config;
    config.backend = engine::Backend::Headless;
    config.display = false;
    config.audio = false;
    // The fixed seed keeps seeded random choices the same from run to run.
    config.seeded = true;
    config.seed = 1;
    return config;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine_ = engine::createEngine(quietConfig()); }
    void TearDown() override { engine_.reset(); }
    engine::Engine& eng() { return *engine_; }
    engine::Scene& scene() { return engine_->activeScene(); }
    // With the default step, frames(60) hands the engine one second in total, however long the
    // loop really takes.
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine_->frame(seconds);
    }
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
