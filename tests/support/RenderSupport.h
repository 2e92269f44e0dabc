/*
 * Gives each test its own drawing engine and reads colours back from that engine's renderer. A
 * test may call open() again for another size, but references taken earlier from eng() or scene()
 * then dangle. frames() advances the engine; pixel(), whiteCount() and stats() look at the result.
 */
#pragma once
// Helpers for tests that draw: a head-less engine with the software renderer, pixel read-back and the
// path of the test art.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "support/EngineFixture.h"

namespace testsupport {

inline std::string fixture(const char* name) {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

struct Pixel {
    int r, g, b;
};

class DrawingTest : public ::testing::Test {
protected:
    void open(int width = 540, int height = 960) {
        // Destroys the old engine first; assignment alone would build the new one while the old
        // still lived.
        engine_.reset();
        engine::EngineConfig config = quietConfig();
        config.display = true;
        config.width = width;
        config.height = height;
        engine_ = engine::createEngine(config);
    }
    void SetUp() override { open(); }
    void TearDown() override { engine_.reset(); }
    engine::Engine& eng() { return *engine_; }
    engine::Scene& scene() { return engine_->activeScene(); }
    void frames(int n) {
        // A fixed step, whatever the real time: frames(30) hands the engine half a second.
        for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    Pixel pixel(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        Uint32 value = 0;
        // The 4 is the pitch, one row of one 32-bit pixel.
        SDL_RenderReadPixels(engine::Display::of(*engine_)->renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &value,
                             4);
        return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>(value & 0xFF)};
    }
    /// Pixels in [x0, x1) x [y0, y1) whose red, green and blue are all above 200.
    int whiteCount(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // One read-back per pixel, so a 10 x 10 area costs 100 of them.
                const Pixel p = pixel(x, y);
                n += p.r > 200 && p.g > 200 && p.b > 200;
            }
        return n;
    }
    engine::Renderer::Stats stats() { return engine::Renderer::of(*engine_)->stats(); }
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
