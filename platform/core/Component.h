#pragma once
// Component: behaviour attached to a GameObject. This header is where the lifecycle is written down.
//
// Order of hooks, enforced by Scene and Engine:
//  * Awake      once, when the component first finds its object active in the hierarchy. Inside a
//               build scope (a scene builder or a prefab factory) Awake and the first OnEnable wait until
//               the scope closes, so the builder can dress the object first; otherwise they run at once.
//  * OnEnable   after Awake, and each time the component becomes enabled and active again.
//  * Start      once, before the component's first FixedUpdate/Update, in creation order within the
//               scene; components created during a frame join the next frame.
//  * FixedUpdate, Update   see Engine::frame for the order within a frame.
//  * OnCollisionEnter2D    after the physics step that began the contact, on every active component of
//               both objects; skipped when either collider stopped being active during the delivery.
//  * OnTriggerEnter2D      the same, for a contact in which either collider is a trigger.
//  * OnPointerDown/Up      the primary pointer went down/up over this object's collider or UI rect.
//  * OnGUI      after the scene has been drawn, for the immediate-mode overlay.
//  * OnSceneLoaded         on surviving objects, once a newly loaded scene has been built.
//  * OnDisable  when the component or its object stops being active; the object's routines stop then.
//  * OnDestroy  once, when the object or component is removed at the end of a frame (only if Awake ran).
// A hook that throws is logged with the component's type and ends that hook only.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class Collider2D;

/// What a contact reports to each of its two objects.
struct Collision2D {
    Ref<GameObject> gameObject;  // the other object
    Ref<Collider2D> collider;    // the other object's collider
    Vec2 relativeVelocity;       // this object's velocity minus the other's at the contact, as it began
};

class Component : public Object {
public:
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { skipFixedUpdate_ = true; }
    virtual void Update() { skipUpdate_ = true; }
    virtual void OnGUI() { skipGUI_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnSceneLoaded() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables this component alone; OnEnable/OnDisable follow when its object is active.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && !destroyed_ && *ownerActive_; }

    /// Runs `routine` at once up to its first wait, then resumes it on later frames until it ends,
    /// this component's object is deactivated or destroyed, or StopAllCoroutines is called.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    /// Delivers OnPointerDown (true) or OnPointerUp (false) with the hooks' error guard; for routers.
    void receivePointer(bool down);
    /// Deliver OnCollisionEnter2D / OnTriggerEnter2D with the hooks' error guard; for the physics world.
    /// Skipped unless Awake ran and the component is active and enabled.
    void receiveCollision(const Collision2D& collision);
    void receiveTrigger(Collider2D& other);

    /// Readable type name, for logs and dumps.
    std::string typeName() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    enum class Hook {
        Awake,
        OnEnable,
        Start,
        FixedUpdate,
        Update,
        OnGUI,
        OnDisable,
        OnDestroy,
        Collision,
        PointerDown,
        PointerUp,
        SceneLoaded,
        Trigger
    };
    void invoke(Hook hook, const Collision2D* collision = nullptr, Collider2D* other = nullptr);
    void awakeAndEnable();
    void enableNow();
    void disableNow();

    GameObject* owner_ = nullptr;
    const bool* ownerActive_ = &kInactive;  // the owner's active-in-hierarchy flag, read on every hook
    static constexpr bool kInactive = false;
    bool awaitingStart_ = false;  // listed in the scene's pending starts
    bool joined_ = false;         // takes part in frames (after the frame it was made in)
    static constexpr std::uint8_t kUpdateList = 1, kFixedList = 2, kGuiList = 4;
    std::uint8_t hookLists_ = 0;   // the scene's hook lists that hold it
    std::uint64_t joinFrame_ = 0;  // the frame from which it takes part in Start/Update
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran without its OnDisable yet
    bool started_ = false;
    bool destroyed_ = false;   // removal scheduled for the end of this frame
    bool skipUpdate_ = false;  // the base hooks set these, so empty hooks cost nothing after one call
    bool skipFixedUpdate_ = false;
    bool skipGUI_ = false;
};

}  // namespace engine
