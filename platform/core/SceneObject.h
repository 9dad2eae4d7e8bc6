#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace bd {

class Engine;

// A node of a loaded scene: name, tag, active flag, ordered children, a pose relative to
// its parent, and components. Objects are created through their scene or their parent.
class SceneObject {
  public:
    SceneObject(Engine& engine, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Its own flag, and whether it and every ancestor are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // Null when the index is out of range.
    SceneObject* child(std::size_t index) const;
    SceneObject* child(int index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& addChild(std::string name);
    // First descendant with this name, depth first, active or not.
    SceneObject* findDescendant(std::string_view name) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p, notePoseWrite(); }
    void setLocalRotation(Quat r) { localRotation_ = r, notePoseWrite(); }
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    // Grows with every write of this object's pose or an ancestor's: what a cached world
    // pose is checked against, since the chain of parents never changes.
    std::uint64_t poseStamp() const;
    // From now on a pose write to this object or an ancestor also counts in the engine's
    // watched pose writes (for systems that keep world poses of objects that rarely move).
    void watchPose();

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Destroyed at the end of the frame, with its children.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

    Handle<SceneObject> handle() { return Handle<SceneObject>(this, lifetime_); }
    const Lifetime& lifetime() const { return lifetime_; }

    // Slash-separated names from the root, for messages.
    std::string path() const;

  private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;

    void attach(std::unique_ptr<Component> component);
    void notePoseWrite() {
        ++poseWrites_;
        if (poseWatched_) noteWatchedPoseWrite();
    }
    void noteWatchedPoseWrite();
    void worldPose(Vec3& position, Quat& rotation) const;
    void attachBehaviour(Behaviour& behaviour, bool wantsUpdate, bool wantsLateUpdate);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    std::uint64_t poseWrites_ = 0;
    bool poseWatched_ = false;
    Lifetime lifetime_;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    attach(std::move(owned));
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // Only behaviours that override the every-frame hooks join the per-frame lists.
        constexpr bool update =
            !std::is_same_v<decltype(&T::onUpdate), decltype(&Behaviour::onUpdate)>;
        constexpr bool lateUpdate =
            !std::is_same_v<decltype(&T::onLateUpdate), decltype(&Behaviour::onLateUpdate)>;
        attachBehaviour(component, update, lateUpdate);
    }
    return component;
}

// The component as a T, or null. Searches of the scene ask this of every component of
// thousands of objects, and a failed dynamic cast walks the whole class tree: a final
// class is matched by its exact type and a behaviour by its own answer instead.
template <class T>
T* componentAs(Component* c) {
    if (!c) return nullptr;  // an entry already gone while its object is torn down
    if constexpr (std::is_same_v<T, Behaviour>) {
        return c->asBehaviour();
    } else if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = componentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* t = componentAs<T>(c.get())) found.push_back(t);
    }
    return found;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class C>
C* componentForField(SceneObject* object) {
    return object->getComponent<C>();
}

}  // namespace bd
