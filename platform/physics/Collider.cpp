#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

void Collider::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Forget its pairs now, so that switching it off and on within one frame still reads
    // as leaving silently and entering again.
    if (!enabled && world_) world_->forgetPairsOf(*this);
    if (world_) world_->noteChange();
}

const WorldShape& Collider::placedShape() const {
    const std::uint64_t stamp = object().poseStamp();
    const LocalShape local = localShape();
    if (!placed_ || stamp != placedStamp_ || !(local == placedLocal_)) {
        placed_ = true;
        placedStamp_ = stamp;
        placedLocal_ = local;
        placedShape_ = worldShape();
        placedBounds_ = boundsOf(placedShape_);
        placedFinite_ = isFinite(placedBounds_);
    }
    return placedShape_;
}

// An object's chain of parents never changes, so the answer stands until a body comes or
// goes anywhere in the world.
Body* Collider::attachedBody() const {
    if (world_ && bodyEpoch_ == world_->bodyEpoch()) return body_;
    Body* found = nullptr;
    for (const SceneObject* o = &object(); o && !found; o = o->parent()) found = o->getComponent<Body>();
    if (world_) {
        body_ = found;
        bodyEpoch_ = world_->bodyEpoch();
    }
    return found;
}

bool Collider::participates() const {
    if (!enabled_ || !object().activeInHierarchy()) return false;
    // Destroying an object marks only that object until the end of the frame; its
    // children go with it.
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if (o->destroyRequested()) return false;
    }
    return true;
}

void Collider::onAttached() {
    engine().service<PhysicsWorld>().add(*this);
}

void Collider::onDetached() {
    if (world_) world_->remove(*this);
}

}  // namespace bd
