/*
 * Owns the scenes, modules, routines, clock and input, and moves them all forward one frame at a
 * time. frame sets the clock, reads input, runs starts, fixed steps and updates, draws, and only
 * then carries out what was put off: destroys, moves to the persistent scene and a scene load.
 * loadScene merely notes an index in pendingLoad_, which performSceneLoad uses up. One Engine
 * exists at a time, and the free functions at the end reach it through current.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/StartupSteps.h"

namespace engine {
namespace {

Engine* currentEngine = nullptr;

// tolower is undefined for negative values, hence the casts to unsigned char.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    assert(!currentEngine && "one Engine at a time");
    currentEngine = this;
    // A seeded config starts the generator the same way on each run; otherwise the seed comes from
    // random_device.
    rng_.seed(config_.seeded ? config_.seed : std::random_device{}());
    // Build indexes start at 0, so -1 marks a scene that is not in the build list. The nameless
    // active scene keeps active_ non-null before the first load.
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    active_ = std::make_unique<Scene>(*this, "", -1);
}

Engine::~Engine() {
    // Scene objects first (their OnDestroy may still use audio or routines), surviving ones last.
    active_->destroyAll();
    persistent_->destroyAll();
    routines_.clear();
    active_.reset();
    persistent_.reset();
    // surface_ points into one of the modules, so it is cleared before they go.
    surface_ = nullptr;
    while (!modules_.empty()) modules_.pop_back();  // the last installed may use those before it
    // Cleared last, so that destructors run above can still call current.
    currentEngine = nullptr;
}

Engine& Engine::current() {
    assert(currentEngine && "no Engine is running");
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine != nullptr;
}

void Engine::installModule(std::unique_ptr<EngineModule> module) {
    assert(module);
    // The first Surface installed stays the one in use. The raw pointer remains good after the
    // move, which passes on ownership without moving the object.
    if (auto* surface = dynamic_cast<Surface*>(module.get()); surface && !surface_) surface_ = surface;
    modules_.push_back(std::move(module));
}

void Engine::registerScene(std::string name, SceneBuilder builder) {
    sceneList_.push_back({std::move(name), std::move(builder)});
}

// Names match without regard to case, and the first registered wins among equals. A later request
// before the load replaces an earlier one; a failed request leaves it standing.
bool Engine::loadScene(std::string_view name) {
    for (std::size_t i = 0; i < sceneList_.size(); ++i) {
        if (sameName(sceneList_[i].name, name)) {
            pendingLoad_ = static_cast<int>(i);
            return true;
        }
    }
    logError("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build list");
    return false;
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        logError("Scene with build index " + std::to_string(buildIndex) +
                 " couldn't be loaded: no such scene");
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

// The old active scene is gone when this returns, so the caller must not hold references to it.
bool Engine::loadSceneNow(std::string_view name) {
    if (!loadScene(name)) return false;
    performSceneLoad();
    return true;
}

std::string Engine::sceneName(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < static_cast<int>(sceneList_.size()) ? sceneList_[buildIndex].name
                                                                               : "";
}

// Moves the whole tree, whichever of its objects is passed. While a scene is being walked the move
// waits in pendingAdopts_ until the end of the frame.
void Engine::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (&root->scene() == persistent_.get()) return;
    if (active_->walking() || persistent_->walking()) {
        pendingAdopts_.emplace_back(*root);
        return;
    }
    persistent_->adopt(*root);
}

GameObject* Engine::find(std::string_view name) {
    if (GameObject* found = active_->find(name)) return found;
    return persistent_->find(name);
}

void Engine::injectPointer(bool down, bool up, Vec2 position) {
    injected_.push_back({down, up, position});
}

void Engine::readInput() {
    input_.beginFrame();
    for (auto& module : modules_) module->pollEvents(*this);
    // Replayed after the modules' own events, so an injected position is the one that lasts. An
    // entry with both down and up set counts as down.
    for (const InjectedPointer& p : injected_) {
        if (p.down)
            input_.pointerDown(p.position);
        else if (p.up)
            input_.pointerUp(p.position);
        else
            input_.moveTo(p.position);
    }
    injected_.clear();
    if (injectedBack_) input_.back = true;
    injectedBack_ = false;
    const float w = static_cast<float>(screenWidth());
    const float h = static_cast<float>(screenHeight());
    // The right and bottom edges are outside: at a width of 800, x = 799.5 is inside and 800 is
    // not.
    input_.inside =
        input_.position.x >= 0 && input_.position.y >= 0 && input_.position.x < w && input_.position.y < h;
}

void Engine::runFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    while (time_.fixedAccumulator >= time_.fixedDeltaTime && steps < kMaxFixedSteps) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        ++steps;
        forEachScene([](Scene& s) { s.runFixedUpdates(); });
        forEachScene([this](Scene& s) { s.stepExtensions(time_.fixedDeltaTime); });
    }
    // Once the cap is reached the backlog is dropped, so a slow frame does not load the next ones
    // with ever more steps.
    if (steps == kMaxFixedSteps) time_.fixedAccumulator = 0;
}

void Engine::frame(double seconds) {
    // A negative argument means "measure it": the surface is asked, or the configured headless
    // step is used.
    if (seconds < 0) seconds = surface_ ? surface_->frameSeconds() : config_.headlessFrameSeconds;
    const float dt =
        static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(TimeState::kMaxDeltaTime)));
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    // On a real-time surface this clock takes the unclamped seconds, so after a long stall it
    // moves further than unscaledTime.
    time_.realTime += (surface_ && surface_->realTime()) ? seconds : dt;

    readInput();
    forEachScene([this](Scene& s) { s.joinNewComponents(time_.frameCount); });
    for (auto& module : modules_) module->routePointer(*this);
    forEachScene([](Scene& s) { s.runStarts(); });
    runFixedSteps();
    forEachScene([](Scene& s) { s.runUpdates(); });
    routines_.resume(false, time_.time, time_.realTime, time_.frameCount);
    const bool first = time_.frameCount == 1;
    if (first) markStartupStep("first frame's updates");
    for (auto& module : modules_) module->draw(*this);
    if (first) markStartupStep("world and canvases drawn");
    for (auto& module : modules_) module->beginGUI(*this);
    forEachScene([](Scene& s) { s.runGUI(); });
    for (auto& module : modules_) module->endGUI(*this);
    if (first) markStartupStep("frame painted");
    routines_.resume(true, time_.time, time_.realTime, time_.frameCount);
    forEachScene([this](Scene& s) { s.processDestroys(time_.time); });
    // Follows the destroys, so a root removed this frame gives a null Ref and is skipped. It must
    // precede performSceneLoad, which would otherwise destroy the waiting roots with the old
    // scene.
    for (Ref<GameObject>& pending : pendingAdopts_)
        if (GameObject* root = pending.get()) persistent_->adopt(*root);
    pendingAdopts_.clear();
    performSceneLoad();
    for (auto& module : modules_) module->present(*this);
}

void Engine::performSceneLoad() {
    if (pendingLoad_ < 0) return;
    // Emptied before the builder runs, so a loadScene call made while building is kept for the
    // next load.
    const int index = std::exchange(pendingLoad_, -1);
    active_->destroyAll();
    active_ = std::make_unique<Scene>(*this, sceneList_[index].name, index);
    {
        // Closing this scope lets the held-back Awake and OnEnable hooks run, so they come before
        // the surviving objects hear of the new scene.
        Scene::BuildScope scope(*active_);
        sceneList_[index].builder(*active_);
    }
    persistent_->sceneLoaded();
    notify(Moment::SceneLoaded);
}

// The delay is counted on the scaled clock, so it does not run down while timeScale is 0.
void Destroy(GameObject& object, float delay) {
    object.scene().scheduleDestroy(object, delay, Engine::current().time().time);
}

void Destroy(Component& component, float delay) {
    component.gameObject().scene().scheduleDestroy(component, delay, Engine::current().time().time);
}

GameObject& Instantiate(const Prefab& prefab, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : Engine::current().activeScene();
    Scene::BuildScope scope(scene);
    GameObject& root = prefab(scene);
    if (parent) root.setParent(parent, false);
    return root;
}

GameObject& Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : Engine::current().activeScene();
    // The scope lasts until the return, so the new objects already have their parent and position
    // when Awake runs.
    Scene::BuildScope scope(scene);
    GameObject& root = prefab(scene);
    if (parent) root.setParent(parent, false);
    root.transform().setPosition(position);
    return root;
}

}  // namespace engine
