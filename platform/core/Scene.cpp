/*
 * Holds a scene's objects and takes their components through awake, start, the per-frame hooks and
 * destruction. objects_ owns the game objects, while the component lists hold plain pointers, so a
 * component must leave those lists before it is freed. A new component waits in joining_ until its
 * frame comes, and joinNewComponents then puts it on the hook and start lists. Destruction has two
 * steps: markDestroyed runs the closing hooks and sets flags, and removeMarked later purges the
 * lists and frees the objects.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Done in the destructor's body, while the scene's members still exist for the closing hooks.
    destroyAll();
}

GameObject& Scene::create(std::string_view name, GameObject* parent) {
    assert(!parent || &parent->scene() == this);
    // Each object is allocated on its own, so references to it stay valid when objects_ grows.
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& object = *objects_.back();
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        // A child made under a hidden parent begins hidden as well.
        object.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return object;
}

GameObject* Scene::find(std::string_view name) const {
    // For "A/B/C" the root must be named A, and findChild is given "B/C". A name without a slash
    // matches an active object at any depth, the first in list order.
    const auto slash = name.find('/');
    for (const auto& object : objects_) {
        if (object->destroyed_ || !object->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (object->name() == name) return object.get();
        } else if (!object->parent() && object->name() == name.substr(0, slash)) {
            GameObject* found = object->findChild(name.substr(slash + 1));
            // A missing or hidden child does not end the search, since another root of the same
            // name may have a visible one.
            if (found && found->activeInHierarchy()) return found;
        }
    }
    return nullptr;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) {
    ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() {
    // Scopes nest, and only the end of the outermost one flushes the queue, so Awake runs when
    // everything the build creates is there.
    if (--scene_.buildDepth_ == 0) scene_.flushAwakeQueue();
}

void Scene::flushAwakeQueue() {
    // Awake may create more objects; those queue behind and run in this same loop.
    for (std::size_t i = 0; i < awakeQueue_.size(); ++i) {
        // An entry that reads empty is passed over. The loop goes by index because awakeAndEnable
        // may append to the queue and move its storage.
        if (Component* c = awakeQueue_[i].get()) c->awakeAndEnable();
    }
    awakeQueue_.clear();
}

void Scene::stepExtensions(float seconds) {
    for (auto& extension : extensions_) extension->fixedStep(seconds);
}

void Scene::registerComponent(Component& component) {
    // A component made in frame 10 gets 11, so joinNewComponents leaves it waiting in frame 10 and
    // takes it in frame 11.
    component.joinFrame_ = engine_.time().frameCount + 1;
    joining_.push_back(&component);
}

void Scene::joinNewComponents(std::uint64_t frame) {
    assert(!walking_);
    // Components that must wait slide to the front in their old order, and the resize below cuts
    // off the rest.
    std::size_t kept = 0;
    for (Component* c : joining_) {
        if (c->joinFrame_ > frame) {
            joining_[kept++] = c;  // made during this frame's input routing: joins next frame
            continue;
        }
        components_.push_back(c);
        // Must come before relist, which ignores a component that has not joined.
        c->joined_ = true;
        relist(*c);
    }
    joining_.resize(kept);
}

void Scene::runStarts() {
    // Start may create components; they sit in joining_ until the next frame.
    walking_ = true;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Tested right before the call, because an earlier Start in this walk may have hidden or
        // destroyed this component.
        if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled() || !c->awoken_) continue;
        c->started_ = true;
        c->invoke(Component::Hook::Start);
    }
    walking_ = false;
    // Hidden components leave the list; showing them again puts them back (Component::enableNow).
    std::erase_if(pendingStart_, [](Component* c) {
        const bool drop = c->started_ || !c->isActiveAndEnabled() || !c->awoken_;
        // Without this, queueStart would take the component as still listed and refuse it when it
        // is shown again.
        if (drop) c->awaitingStart_ = false;
        return drop;
    });
}

void Scene::queueStart(Component& c) {
    // awaitingStart_ tells whether the component is in pendingStart_ and so prevents a second
    // entry. The other tests hold it back until it has joined, is awake and is shown.
    if (c.awaitingStart_ || c.started_ || !c.joined_ || !c.awoken_ || !c.isActiveAndEnabled()) return;
    c.awaitingStart_ = true;
    pendingStart_.push_back(&c);
}

template <class Skip>
void Scene::runHook(PooledVector<Component*>& list, int hook, std::uint8_t bit, Skip skip) {
    // Walks the list once, dropping components whose base (empty) hook has run and hidden ones, so that
    // a frame only visits components that do something in that hook. Showing a component again lists
    // it anew (relist); hooks that show others may append while this walks.
    walking_ = true;
    // kept never runs ahead of i, so survivors overwrite only slots already visited. size() is
    // read on each turn, so components appended by a hook are reached in this same walk.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        const bool shown = c->isActiveAndEnabled();
        // A component that has not started is not called but keeps its place in the list.
        if (!skip(*c) && c->started_ && shown) c->invoke(static_cast<Component::Hook>(hook));
        // Asked again after the call, since the hook may have hidden the component or changed its
        // skip flag. The bit is cleared only on leaving the list, so a component that hides and
        // shows itself within its hook is not listed twice.
        if (!skip(*c) && c->isActiveAndEnabled())
            list[kept++] = c;
        else
            c->hookLists_ &= static_cast<std::uint8_t>(~bit);
    }
    list.resize(kept);
    walking_ = false;
}

void Scene::relist(Component& c) {
    if (!c.joined_ || c.destroyed_) return;
    auto add = [&c](PooledVector<Component*>& list, std::uint8_t bit, bool skipped) {
        // The bit records membership of this list, so relist can be called repeatedly without
        // adding the component again.
        if (skipped || (c.hookLists_ & bit)) return;
        c.hookLists_ |= bit;
        list.push_back(&c);
    };
    add(updaters_, Component::kUpdateList, c.skipUpdate_);
    add(fixedUpdaters_, Component::kFixedList, c.skipFixedUpdate_);
    add(guiUsers_, Component::kGuiList, c.skipGUI_);
    queueStart(c);
}

void Scene::runFixedUpdates() {
    runHook(fixedUpdaters_, static_cast<int>(Component::Hook::FixedUpdate), Component::kFixedList,
            [](const Component& c) { return c.skipFixedUpdate_; });
}

void Scene::runUpdates() {
    runHook(updaters_, static_cast<int>(Component::Hook::Update), Component::kUpdateList,
            [](const Component& c) { return c.skipUpdate_; });
}

void Scene::runGUI() {
    runHook(guiUsers_, static_cast<int>(Component::Hook::OnGUI), Component::kGuiList,
            [](const Component& c) { return c.skipGUI_; });
}

void Scene::sceneLoaded() {
    // Components made by these hooks go to joining_, so registering them does not grow the list
    // under this loop. The flag lets the asserts in joinNewComponents and removeMarked catch a
    // call made during the walk.
    walking_ = true;
    for (Component* c : components_) {
        if (c->isActiveAndEnabled()) c->invoke(Component::Hook::SceneLoaded);
    }
    walking_ = false;
}

void Scene::scheduleDestroy(Object& target, float delay, double now) {
    // Kept as a handle, so a target that goes before its time simply resolves to nothing. A
    // negative delay counts as zero.
    pendingDestroys_.push_back({target.handle(), now + std::max(0.0f, delay)});
}

void Scene::markDestroyed(Component& component) {
    if (component.destroyed_) return;
    // The order matters to the hooks: the component is disabled and its routines end before
    // OnDestroy, and destroyed_ is set only afterwards. One that never awoke gets no OnDestroy.
    component.disableNow();
    engine_.routines().stopAll(component);
    if (component.awoken_) component.invoke(Component::Hook::OnDestroy);
    component.destroyed_ = true;
    anyMarked_ = true;
}

void Scene::markDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    // Children are marked before this object's own components, so closing hooks run from the
    // leaves up. Indexes are used because a hook may add to either list.
    for (std::size_t i = 0; i < object.children_.size(); ++i) markDestroyed(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) markDestroyed(*object.components_[i]);
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    anyMarked_ = true;
}

void Scene::processDestroys(double now) {
    // A destroy's own hooks may schedule more destroys; take the due ones first.
    PooledVector<Handle>& due = dueDestroys_;
    due.clear();
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
        if (p.at > now) return false;
        due.push_back(p.target);
        return true;
    });
    for (Handle h : due) {
        // A target already gone resolves to null, and dynamic_cast of null is null, so neither
        // branch acts. One listed twice is marked once, as marking frees nothing and checks
        // destroyed_ first.
        Object* target = Object::resolve(h);
        if (auto* object = dynamic_cast<GameObject*>(target))
            markDestroyed(*object);
        else if (auto* component = dynamic_cast<Component*>(target))
            markDestroyed(*component);
    }
    removeMarked();
}

void Scene::removeMarked() {
    if (!anyMarked_) return;
    assert(!walking_);
    anyMarked_ = false;
    auto gone = [](Component* c) { return c->destroyed_; };
    // The pointer lists are purged before anything is freed, because the test reads destroyed_
    // through the pointer.
    std::erase_if(components_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(guiUsers_, gone);
    std::erase_if(joining_, gone);
    std::erase_if(pendingStart_, gone);
    for (auto& object : objects_) {
        if (!object->destroyed_) {
            std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
        } else {
            // Links are cut for all marked objects before erase_if below frees the first, so no
            // parent or child pointer is left to an object freed earlier in that pass.
            object->detachFromParent();
            for (GameObject* child : object->children_) child->parent_ = nullptr;  // all marked as well
            object->children_.clear();
        }
    }
    std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

void Scene::destroyAll() {
    // Marking the roots is enough, since markDestroyed goes down through the children.
    for (auto& object : objects_)
        if (!object->parent()) markDestroyed(*object);
    pendingDestroys_.clear();
    removeMarked();
    // Extensions go last, so they still exist while the closing hooks run.
    extensions_.clear();
}

void Scene::adopt(GameObject& root) {
    Scene& from = root.scene();
    if (&from == this) return;
    // The old parent stays behind in the other scene, so the link to it is cut first.
    root.setParent(nullptr);
    // The list grows while it is walked, which collects the whole subtree level by level, parents
    // before children.
    std::vector<GameObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* child : subtree[i]->children_) subtree.push_back(child);
    for (GameObject* object : subtree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [&](const auto& p) { return p.get() == object; });
        assert(it != from.objects_.end());
        // Only ownership changes hands: the object keeps its address, so plain pointers and
        // handles to it stay valid.
        objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        object->scene_ = this;
        for (auto& c : object->components_) {
            // Moves the component only if the source list has it. It therefore keeps the
            // memberships it had, and hookLists_ and awaitingStart_ stay correct without being
            // touched.
            auto move = [&](PooledVector<Component*>& src, PooledVector<Component*>& dst) {
                if (auto at = std::find(src.begin(), src.end(), c.get()); at != src.end()) {
                    src.erase(at);
                    dst.push_back(c.get());
                }
            };
            move(from.components_, components_);
            move(from.updaters_, updaters_);
            move(from.fixedUpdaters_, fixedUpdaters_);
            move(from.guiUsers_, guiUsers_);
            move(from.joining_, joining_);
            move(from.pendingStart_, pendingStart_);
        }
    }
}

}  // namespace engine
