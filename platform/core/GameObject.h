#pragma once
// GameObject: a named node of a scene with a transform, children and components. Its Scene owns it;
// everybody else holds a Ref<GameObject>.
//
// Making an object takes nothing from the heap once the game has run a while: the object and its
// components come from the block pool (Object.h), so do its lists of children and components, and its
// name is one of the process's shared names (every piece is "fruit"), stored once and never copied.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string_view name);
    ~GameObject() override;

    const std::string& name() const { return *name_; }
    void setName(std::string_view name);
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and its children; components get OnEnable/OnDisable.
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    /// Re-parents (nullptr: a root object). With `keepWorldPosition` the object stays where it is.
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    const PooledVector<GameObject*>& children() const { return children_; }
    /// Direct child by name, or a path of names separated by '/'; inactive children included.
    GameObject* findChild(std::string_view path) const;

    /// Adds a component built from `args`; see Component.h for when its Awake runs.
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    /// First component of type T on this object, or nullptr.
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    /// First T on this object or below it, depth first.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and below it, depth first.
    template <class T, class Allocator>
    void getAllInChildren(std::vector<T*, Allocator>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (GameObject* child : children_) child->getAllInChildren(out, includeInactive);
    }
    const PooledVector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }

    /// Gives OnPointerDown (true) or OnPointerUp (false) to every active component of this object.
    void sendPointer(bool down);

private:
    friend class Scene;
    friend class Component;
    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);
    void detachFromParent();

    Scene* scene_;
    const std::string* name_;  // one of the shared names
    Transform transform_;
    GameObject* parent_ = nullptr;
    PooledVector<GameObject*> children_;
    PooledVector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

}  // namespace engine
