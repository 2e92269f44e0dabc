#pragma once
// Scene: owns its GameObjects and walks their components through the lifecycle of Component.h.
// Objects and components created during a frame join the next frame; destroys are carried out at the
// end of the frame, so walking the scene while game code creates or destroys things is safe.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneExtension.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Position in the engine's scene list; -1 for the scene of surviving objects.
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    /// Creates an active object, a child of `parent` when given (which must belong to this scene).
    GameObject& create(std::string_view name, GameObject* parent = nullptr);

    /// First active object with that name (or a '/' path from a root object), or nullptr.
    GameObject* find(std::string_view name) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->destroyed_ || (!includeInactive && !object->activeInHierarchy())) continue;
            if (T* t = object->get<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->destroyed_ || (!includeInactive && !object->activeInHierarchy())) continue;
            for (const auto& c : object->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
    }
    /// Every object in creation order, inactive ones and those about to be removed included.
    const PooledVector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    /// While a BuildScope is open, Awake and the first OnEnable of new components wait for its end.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    /// This scene's extension of type T (see SceneExtension.h), made with T(*this) on first use.
    template <class T>
    T& extension() {
        if (T* found = findExtension<T>()) return *found;
        extensions_.push_back(std::make_unique<T>(*this));
        return static_cast<T&>(*extensions_.back());
    }
    /// This scene's extension of type T, or nullptr when none has been made.
    template <class T>
    T* findExtension() const {
        for (const auto& e : extensions_)
            if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    /// True while the scene walks its component list (hooks are running).
    bool walking() const { return walking_; }

    // --- called by the engine, in frame order ---
    void joinNewComponents(std::uint64_t frame);
    void runStarts();
    void runFixedUpdates();
    /// One fixed step of every extension, in the order they were made.
    void stepExtensions(float seconds);
    void runUpdates();
    void runGUI();
    void sceneLoaded();
    /// Schedules removal of an object (with its children) or of a component, `delay` scaled seconds on.
    void scheduleDestroy(Object& target, float delay, double now);
    /// Carries out the destroys that are due.
    void processDestroys(double now);
    /// Removes every object (OnDisable, OnDestroy), as when the scene is unloaded.
    void destroyAll();
    /// Moves `root` and its subtree from its own scene into this one.
    void adopt(GameObject& root);

private:
    friend class GameObject;
    friend class Component;

    void registerComponent(Component& component);
    /// Lists a joined, shown component for its Start (once).
    void queueStart(Component& component);
    bool building() const { return buildDepth_ > 0; }
    void flushAwakeQueue();
    void markDestroyed(GameObject& object);
    void markDestroyed(Component& component);
    void removeMarked();
    template <class Skip>
    void runHook(PooledVector<Component*>& list, int hook, std::uint8_t bit, Skip skip);
    /// Lists a joined, shown component on the hook lists it belongs to and for its Start.
    void relist(Component& component);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    // Pooled (BlockPool.h): the lists grow and shrink with every cascade, and a new scene's lists
    // reuse the storage of the last one's.
    PooledVector<std::unique_ptr<GameObject>> objects_;
    PooledVector<Component*> components_;  // taking part in this frame, creation order
    // Those whose hook may do something; a component leaves a list once its base hook has run.
    PooledVector<Component*> updaters_, fixedUpdaters_, guiUsers_;
    PooledVector<Component*> joining_;       // created this frame
    PooledVector<Component*> pendingStart_;  // joined, Start not yet run
    PooledVector<Ref<Component>> awakeQueue_;
    struct PendingDestroy {
        Handle target;
        double at;
    };
    PooledVector<PendingDestroy> pendingDestroys_;
    PooledVector<Handle> dueDestroys_;  // processDestroys' own, kept to spare a list a frame
    bool anyMarked_ = false;
    int buildDepth_ = 0;
    bool walking_ = false;  // asserts that the component list is not changed while it is walked
    std::vector<std::unique_ptr<SceneExtension>> extensions_;
};

}  // namespace engine
