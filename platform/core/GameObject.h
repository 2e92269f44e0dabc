#pragma once
// GameObject: a named node of a scene with a transform, children and components. Its Scene owns it;
// everybody else holds a Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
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
    const std::vector<GameObject*>& children() const { return children_; }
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
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (GameObject* child : children_) child->getAllInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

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
    std::string name_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

}  // namespace engine
