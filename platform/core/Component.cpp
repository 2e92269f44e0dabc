/*
 * Runs a component's hooks and keeps the flags that decide when they may run. Hooks go through
 * invoke, which catches a standard exception and logs it with the type, hook and object name.
 * awakeAndEnable leads from Awake to OnEnable; after that setEnabled switches between enableNow
 * and disableNow, whose shared enableCalled_ flag stops either hook from running twice in a row.
 * Routines are kept by the current Engine, so one must exist when they are started or stopped.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <iterator>
#include <memory>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// Indexed by Component::Hook; invoke checks that the two stay the same length.
constexpr const char* kHookNames[] = {
    "Awake",       "OnEnable",      "Start",           "FixedUpdate",        "Update",
    "OnGUI",       "OnDisable",     "OnDestroy",       "OnCollisionEnter2D", "OnPointerDown",
    "OnPointerUp", "OnSceneLoaded", "OnTriggerEnter2D"};

const char* hookName(int hook) {
    return kHookNames[hook];
}

}  // namespace

Transform& Component::transform() const {
    return owner_->transform();
}

// typeid sees the most derived class, and the text up to the last "::" is dropped, so a class
// engine::Door reads as Door. If demangling fails, the mangled name is used instead.
std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

void Component::invoke(Hook hook, const Collision2D* collision, Collider2D* other) {
    // Compares lengths only: the order of kHookNames must be kept in step with the enum by hand,
    // and Trigger must stay the last enumerator.
    static_assert(std::size(kHookNames) == static_cast<std::size_t>(Hook::Trigger) + 1, "one name per hook");
    try {
        switch (hook) {
            case Hook::Awake:
                Awake();
                break;
            case Hook::OnEnable:
                OnEnable();
                break;
            case Hook::Start:
                Start();
                break;
            case Hook::FixedUpdate:
                FixedUpdate();
                break;
            case Hook::Update:
                Update();
                break;
            case Hook::OnGUI:
                OnGUI();
                break;
            case Hook::OnDisable:
                OnDisable();
                break;
            case Hook::OnDestroy:
                OnDestroy();
                break;
            case Hook::Collision:
                OnCollisionEnter2D(*collision);
                break;
            case Hook::PointerDown:
                OnPointerDown();
                break;
            case Hook::PointerUp:
                OnPointerUp();
                break;
            case Hook::SceneLoaded:
                OnSceneLoaded();
                break;
            case Hook::Trigger:
                OnTriggerEnter2D(*other);
                break;
        }
    } catch (const std::exception& e) {
        logError(typeName() + "." + hookName(static_cast<int>(hook)) + " on \"" + owner_->name() +
                 "\" failed: " + e.what());
    }
}

void Component::receivePointer(bool down) {
    if (isActiveAndEnabled()) invoke(down ? Hook::PointerDown : Hook::PointerUp);
}

void Component::receiveCollision(const Collision2D& collision) {
    // isActiveAndEnabled says nothing about Awake, which may still be waiting for a build scope to
    // close, so awoken_ is asked as well.
    if (awoken_ && isActiveAndEnabled()) invoke(Hook::Collision, &collision);
}

void Component::receiveTrigger(Collider2D& other) {
    if (awoken_ && isActiveAndEnabled()) invoke(Hook::Trigger, nullptr, &other);
}

void Component::awakeAndEnable() {
    if (awoken_ || destroyed_ || !owner_->activeInHierarchy()) return;
    // Set before the hook runs, so an Awake that leads back here does not run a second time.
    awoken_ = true;
    invoke(Hook::Awake);
    // Asked again because Awake itself may have disabled the component, deactivated its object or
    // destroyed either.
    if (enabled_ && !destroyed_ && owner_->activeInHierarchy()) enableNow();
}

void Component::enableNow() {
    if (enableCalled_) return;
    enableCalled_ = true;
    invoke(Hook::OnEnable);
    owner_->scene().relist(*this);
}

void Component::disableNow() {
    if (!enableCalled_) return;
    enableCalled_ = false;
    invoke(Hook::OnDisable);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag changes; awakeAndEnable reads it later and leaves out OnEnable if
    // it is false.
    if (!awoken_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        enableNow();
    else
        disableNow();
}

void Component::StartCoroutine(Routine routine) {
    // Looks at the object and not at enabled_, so a disabled component on an active object can
    // still start a routine.
    if (destroyed_ || !owner_->activeInHierarchy()) {
        logWarning(typeName() + " on \"" + owner_->name() +
                   "\": a routine cannot start on an inactive object");
        return;
    }
    Engine::current().routines().start(*this, std::move(routine));
}

void Component::StopAllCoroutines() {
    Engine::current().routines().stopAll(*this);
}

}  // namespace engine
