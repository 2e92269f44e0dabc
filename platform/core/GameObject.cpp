#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>{}(name);
    }
};

// Names repeat (a cascade makes dozens of "fruit", "select" and "glow" a second) and there are few of
// them: each is kept once for the life of the process. Elements of an unordered_set stay where they
// are, so objects can point at them.
const std::string& sharedName(std::string_view name) {
    static auto* names = new std::unordered_set<std::string, NameHash, std::equal_to<>>;
    auto found = names->find(name);
    if (found == names->end()) found = names->emplace(name).first;
    return *found;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string_view name)
    : scene_(&scene), name_(&sharedName(name)), transform_(*this) {}

void GameObject::setName(std::string_view name) {
    name_ = &sharedName(name);
}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> component) {
    assert(!destroyed_ && "adding a component to a destroyed object");
    Component& c = *component;
    c.owner_ = this;
    c.ownerActive_ = &activeInHierarchy_;
    components_.push_back(std::move(component));
    scene_->registerComponent(c);
    if (!activeInHierarchy_) return;  // Awake waits until the object is shown
    if (scene_->building())
        scene_->awakeQueue_.emplace_back(c);
    else
        c.awakeAndEnable();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    RoutineScheduler& routines = Engine::current().routines();
    // Index loops: a hook may add components or children; new ones are handled by attach/create.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (now) {
            if (!c.awoken_) {
                if (scene_->building())
                    scene_->awakeQueue_.emplace_back(c);
                else
                    c.awakeAndEnable();
            } else if (c.enabled_) {
                c.enableNow();
            }
        } else {
            c.disableNow();
            routines.stopAll(c);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void GameObject::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    assert(!parent || &parent->scene() == scene_);
    for (GameObject* p = parent; p; p = p->parent_)
        assert(p != this && "an object cannot be its own ancestor");
    const Vec3 world = transform_.position();
    const float worldAngle = transform_.rotationZ();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        transform_.setPosition(world);
        transform_.setRotationZ(worldAngle);
    }
    transform_.touch();  // a new parent moves it in the world even when its local values stay
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::sendPointer(bool down) {
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->receivePointer(down);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->destroyed_ || *child->name_ != head) continue;
        if (slash == std::string_view::npos) return child;
        if (GameObject* found = child->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
