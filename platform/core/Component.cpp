/*
 * Reaches the engine through the owning object, so engine() needs an attached component;
 * componentObject accepts null.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"

namespace bd {

Engine& Component::engine() const {
    return object_->engine();
}

SceneObject* componentObject(const Component* component) {
    return component ? &component->object() : nullptr;
}

}  // namespace bd
