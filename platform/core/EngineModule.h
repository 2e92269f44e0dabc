#pragma once
// EngineModule: a subsystem the engine calls at fixed points of its frame without knowing what it is.
// Drawing, the window and the mixer live in libraries of their own that depend on core, never the other
// way round; the assembling layer (platform/runtime) makes them and installs them into the Engine.
//
// Each hook runs on every installed module in install order, at the point of the frame that Engine.h
// names. A module that has nothing to do at a point leaves that hook alone. Modules are destroyed in
// reverse install order, after every scene object is gone, so a module may rely on those installed
// before it (the renderer on the display) and OnDestroy hooks may still use any module.
//
//   class Beeper final : public EngineModule {
//       void present(Engine&) override { ++frames; }   // once a frame, after the scene load
//   };
//   engine.install(std::make_unique<Beeper>());
namespace engine {

class Engine;

class EngineModule {
public:
    virtual ~EngineModule() = default;

    /// Frame start: move the device's events into the engine (Engine::injectPointer, requestQuit).
    virtual void pollEvents(Engine&) {}
    /// After input is read and new components join, before Start: hand the frame's pointer to the object
    /// it lands on (the UI's module first, so the world's can ask whether the UI took the press).
    virtual void routePointer(Engine&) {}
    /// After Update and the routines: draw the world and the screen-space canvases.
    virtual void draw(Engine&) {}
    /// Around the OnGUI hooks: the immediate-mode overlay is collected between these and drawn at the end.
    virtual void beginGUI(Engine&) {}
    virtual void endGUI(Engine&) {}
    /// Frame end, after a pending scene load: show the frame.
    virtual void present(Engine&) {}
};

/// Where frames go, as the engine sees it: its size and its clock. The display is one; without one the
/// engine uses the configured size and frame time.
class Surface : public EngineModule {
public:
    /// Drawable size in pixels, as of the last event poll.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Seconds since the previous call (a head-less surface: its fixed frame time).
    virtual double frameSeconds() = 0;
    /// False when frames are not shown in real time, so the real clock follows frame time instead.
    virtual bool realTime() const = 0;
    /// Pixels per density-independent point: 1 head-less and on an ordinary desktop, 2 on a HiDPI one.
    virtual float density() const { return 1; }
    /// Waits up to `seconds` for the device's next event, returning early when one comes (Engine::run
    /// rests here between frames).
    virtual void waitForEvents(double seconds);
    /// The last frame put something new on the screen (a surface that cannot tell: always), so the loop
    /// may rest while nothing changes (FramePacing.h).
    virtual bool showedChange() const { return true; }
};

}  // namespace engine
