#pragma once
// Display: where frames go. The `sdl` backend opens a resizable window with an accelerated renderer;
// the `headless` backend draws with SDL's software renderer into an off-screen surface and advances
// time by a fixed step per frame, so runs are repeatable and need no display.
// It is the engine's Surface: installed into the Engine, it reads events at frame start and presents at
// frame end.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/EngineModule.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

#include "platform/core/Status.h"

namespace engine {

class Engine;
struct EngineConfig;

/// Thrown when the chosen backend cannot start (no display, no renderer); the text says why.
struct DisplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Display : public Surface {
public:
    /// Opens the configured backend; throws DisplayError when it cannot.
    static std::unique_ptr<Display> create(const EngineConfig& config);
    /// The display installed in `engine`, or nullptr when it draws nothing.
    static Display* of(const Engine& engine);
    /// The renderer trial's child (the game started with kTrialOption WIDTHxHEIGHT): times both renderers
    /// in a hidden window of that size and writes the outcome on standard output. The exit status.
    static int runRendererTrial(const std::string& size);
    ~Display() override;

    SDL_Renderer* renderer() const { return renderer_; }
    /// Drawable size in pixels, as of the last event poll.
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool headless() const { return window_ == nullptr; }
    bool realTime() const override { return !headless(); }

    /// Moves this frame's window events into the engine's input; a close asks the engine to quit.
    void pollEvents(Engine& engine) override = 0;
    /// Shows the drawn frame.
    void present(Engine& engine) override = 0;
    /// Seconds since the previous call (headless: the fixed frame time).
    double frameSeconds() override = 0;
    /// False while the window is hidden or minimised: nothing is drawn then.
    virtual bool visible() const { return true; }
    /// True once after the window was exposed, shown again or resized: its picture must be drawn anew.
    virtual bool needsRedraw() { return false; }
    /// The target keeps the last frame's pixels (the software renderer), so a frame may repaint only
    /// what changed.
    bool keepsFrame() const { return keepsFrame_; }
    /// The surface this frame is drawn on, in memory, at the drawing size, in ARGB8888 or its opaque twin
    /// RGB888, for drawing on it directly: the head-less target, or a window's own surface under SDL's
    /// software renderer. nullptr when the frame is drawn elsewhere (an accelerated renderer). Asked
    /// anew each frame: a window's surface is made anew when it is resized.
    virtual SDL_Surface* frameSurface() { return surface_; }
    /// A renderer is waiting to take this one's place (the page has WebGL now, and drew in software until
    /// it knew): the Renderer lets it at a moment the player does not see, the next scene change.
    virtual bool rendererWaiting() const { return false; }
    /// Replaces the SDL renderer with a new one, the one waiting or (head-less) one like it; the next
    /// frame must be drawn in full. False when it kept the old one. Only through
    /// Renderer::replaceRenderer(), which lets go of every texture made on the old one first.
    virtual bool replaceRenderer() { return false; }
    /// The renderer SDL gave this display ("software", "opengl", ...).
    std::string rendererName() const;
    /// Writes the last drawn frame as a PNG; a failure says why (the caller logs it).
    Status saveScreenshot(const std::string& path);

protected:
    Display() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    int width_ = 0;
    int height_ = 0;
    float density_ = 1;  // pixels per point, as of the last event poll
    bool keepsFrame_ = false;
};

}  // namespace engine
