#pragma once
// Engine: runs frames over the active scene and the scene of surviving objects, loads scenes by name
// or build index, and owns time, input, random, routines and the installed modules. One Engine exists
// at a time; the static facades (Time, Input, Random) read the current one.
//
// One frame, in order:
//   input events -> new components join -> Start -> fixed steps (FixedUpdate, physics, contacts after
//   each step) -> Update -> routines -> drawing -> OnGUI -> end-of-frame routines -> due destroys ->
//   a pending scene load -> present.
//
// Core knows none of the subsystems by name. The window, drawing, the canvases and the mixer are
// EngineModules (EngineModule.h) whose hooks run at "input events", "drawing", around "OnGUI" and at
// "present", and whose pointer hooks (the UI's, then the world's) run right after the components join; the
// physics world is a SceneExtension (SceneExtension.h) stepped after each scene's FixedUpdate hooks.
// platform/runtime assembles the full engine (createEngine); a bare Engine runs scenes and nothing else.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Input.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace engine {

enum class Backend { Sdl, Headless };

struct EngineConfig {
    Backend backend = Backend::Headless;
    int width = 540;  // window or off-screen surface size in pixels
    int height = 960;
    std::uint64_t seed = 0;
    bool seeded = false;  // false: seed from the system's entropy
    float headlessFrameSeconds = 1.0f / 60.0f;
    std::string title;    // the window's; empty: the application's name (AppIdentity.h)
    bool display = true;  // false: no renderer at all (unit tests, benchmarks)
    bool audio = true;    // the headless backend never opens an audio device
};

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    /// Adds a scene to the build list; its build index is the number of scenes added before it.
    void registerScene(std::string name, SceneBuilder builder);
    /// Loads a scene (names compare without regard to case) at the end of this frame.
    /// Unknown names are logged and ignored (false).
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    /// Loads at once, outside a frame (program start, tests); false for an unknown name.
    bool loadSceneNow(std::string_view name);
    /// Name of the scene with that build index, or empty.
    std::string sceneName(int buildIndex) const;
    int sceneCount() const { return static_cast<int>(sceneList_.size()); }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    /// Keeps a root object (and its children) alive across scene loads.
    void dontDestroyOnLoad(GameObject& object);
    /// First active object of that name in the active scene, then among the surviving objects.
    GameObject* find(std::string_view name);

    /// Runs one frame of `seconds` (clamped to 1/3 s); negative means the backend's own frame time.
    void frame(double seconds = -1);
    /// Runs frames until quit is asked for or the window closes, then true. In the browser it returns
    /// false at once: the page runs a frame at each of its animation frames from then on
    /// (EngineLoop.web.cpp), so the engine must outlive the call.
    bool run();
    void requestQuit() { quitRequested_ = true; }
    /// Lets a quit asked for go (the browser: a page is not ended by the game it shows).
    void cancelQuit() { quitRequested_ = false; }
    bool quitRequested() const { return quitRequested_; }

    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    std::mt19937_64& rng() { return rng_; }
    RoutineScheduler& routines() { return routines_; }
    const EngineConfig& config() const { return config_; }

    /// Adds a module; its hooks run after those of the modules installed before it. The first Surface
    /// installed becomes the engine's surface. Not during a frame.
    template <class M>
    M& install(std::unique_ptr<M> module) {
        M& installed = *module;
        installModule(std::move(module));
        return installed;
    }
    /// The first installed module of type M, or nullptr.
    template <class M>
    M* module() const {
        for (const auto& m : modules_)
            if (auto* found = dynamic_cast<M*>(m.get())) return found;
        return nullptr;
    }
    /// Where frames go, or nullptr when none is installed (then the configured size and frame time hold).
    Surface* surface() const { return surface_; }
    /// The surface's size in pixels, or the configured size without one.
    int screenWidth() const { return surface_ ? surface_->width() : config_.width; }
    int screenHeight() const { return surface_ ? surface_->height() : config_.height; }

    /// Feeds a pointer or key event as if it came from the device (driver, tests).
    void injectPointer(bool down, bool up, Vec2 position);
    void injectBack() { injectedBack_ = true; }

    /// The most fixed steps one frame runs; a longer frame drops the rest of its backlog, so a stall
    /// (a breakpoint, a slow disk) does not make every later frame catch up.
    static constexpr int kMaxFixedSteps = 8;

    /// Moments at which whatever the player has earned should reach the disk.
    enum class Moment {
        SceneLoaded,          // a new scene has been built (after the surviving objects heard of it)
        WillEnterBackground,  // the system is about to suspend or hide the game
        Terminating,          // the system is ending the game; there may be no later chance
    };
    using MomentListener = std::function<void(Moment)>;
    void addMomentListener(MomentListener listener) { momentListeners_.push_back(std::move(listener)); }
    /// Tells every listener of `moment` (the display backend calls this for the system's events).
    void notify(Moment moment) {
        for (auto& listener : momentListeners_) listener(moment);
    }

private:
    void installModule(std::unique_ptr<EngineModule> module);
    void readInput();
    void runFixedSteps();
    void performSceneLoad();
    template <class F>
    void forEachScene(F&& f) {
        f(*persistent_);
        f(*active_);
    }

    EngineConfig config_;
    TimeState time_;
    InputState input_;
    std::mt19937_64 rng_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    Surface* surface_ = nullptr;  // one of modules_
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> sceneList_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    int pendingLoad_ = -1;
    bool quitRequested_ = false;
    bool injectedBack_ = false;
    struct InjectedPointer {
        bool down, up;
        Vec2 position;
    };
    std::vector<InjectedPointer> injected_;
    std::vector<MomentListener> momentListeners_;
    std::vector<Ref<GameObject>> pendingAdopts_;
};

/// Removes `object` and its children (or a component) `delay` scaled seconds from now, at the end of
/// that frame.
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component, float delay = 0);

/// A template: a factory that builds a fresh object tree in a scene and returns its root.
using Prefab = std::function<GameObject&(Scene&)>;
/// Builds a copy of `prefab` in the active scene (under `parent` when given); Awake runs on return.
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent = nullptr);

}  // namespace engine
