#pragma once

#include "platform/core/Handle.h"

namespace bd {

class Behaviour;
class Engine;
class SceneObject;

// Anything attached to a scene object: the engine's own components (colliders, sound
// sources, labels ...) and the game's behaviours.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    const Lifetime& lifetime() const { return lifetime_; }

    // This component as a behaviour, or null: cheaper than a dynamic cast.
    virtual Behaviour* asBehaviour() { return nullptr; }

    template <class T>
    Handle<T> handleAs() {
        return Handle<T>(static_cast<T*>(this), lifetime_);
    }

  protected:
    // Engine components register with their system here; behaviours use the hooks of
    // Behaviour instead.
    virtual void onAttached() {}
    virtual void onDetached() {}

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    Lifetime lifetime_;
};

}  // namespace bd
