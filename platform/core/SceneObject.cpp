/*
 * Implements the tree node: its active state, its pose, its components and its request to be
 * destroyed. Only local poses are stored; world poses are worked out by walking up the parents,
 * and writes are counted so that caches can tell when theirs is stale. Changes of activity,
 * structure and lifetime are passed to the engine, which carries out the work on the tree.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

namespace bd {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->notifyActiveChanged(*this, active);
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // An object under an inactive parent changes only its own flag: both values here are false, so
    // the tree is left alone.
    const bool now = active && parentActive;
    if (now == activeInHierarchy_) return;
    if (now) {
        engine_->activateTree(*this);
    } else {
        engine_->deactivateTree(*this);
    }
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::child(int index) const {
    return index < 0 ? nullptr : child(static_cast<std::size_t>(index));
}

// The child takes over the effective active state, so one added under an inactive object starts
// inactive. The returned reference survives later additions, since the list holds pointers.
SceneObject& SceneObject::addChild(std::string name) {
    auto created = std::make_unique<SceneObject>(*engine_, std::move(name));
    created->parent_ = this;
    created->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(created));
    return *children_.back();
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        // A child's whole subtree is searched before its next sibling, so a deep match can win
        // over a shallower one further along.
        if (SceneObject* hit = c->findDescendant(name)) return hit;
    }
    return nullptr;
}

// The world pose in one walk up the chain of parents, with the same sums and products as
// position() and rotation() would make apart: asking the parent for each would walk the
// chain again at every step up.
void SceneObject::worldPose(Vec3& position, Quat& rotation) const {
    if (!parent_) {
        position = localPosition_;
        rotation = localRotation_;
        return;
    }
    Vec3 parentPosition;
    Quat parentRotation;
    parent_->worldPose(parentPosition, parentRotation);
    // With the parent at (10, 0, 0) turned 90 degrees about Y, a local (0, 0, 2) becomes (12, 0,
    // 0).
    position = parentPosition + parentRotation.rotate(localPosition_);
    rotation = parentRotation * localRotation_;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    Vec3 parentPosition;
    Quat parentRotation;
    parent_->worldPose(parentPosition, parentRotation);
    return parentPosition + parentRotation.rotate(localPosition_);
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Counts only rise and the chain is fixed, so an equal sum means that nothing along it was written
// in between.
std::uint64_t SceneObject::poseStamp() const {
    std::uint64_t stamp = 0;
    for (const SceneObject* o = this; o; o = o->parent_) stamp += o->poseWrites_;
    return stamp;
}

// Watching marks the ancestors too, since their writes move this object as well.
void SceneObject::watchPose() {
    // Stopping at the first watched object is enough: marking runs up to the root, so its
    // ancestors are already marked.
    for (SceneObject* o = this; o && !o->poseWatched_; o = o->parent_) o->poseWatched_ = true;
}

void SceneObject::noteWatchedPoseWrite() {
    engine_->noteWatchedPoseWrite();
}

void SceneObject::setPosition(Vec3 world) {
    notePoseWrite();
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    Vec3 parentPosition;
    Quat parentRotation;
    parent_->worldPose(parentPosition, parentRotation);
    // Undoes worldPose: the parent's position is taken off first, then its rotation.
    localPosition_ = parentRotation.inverse().rotate(world - parentPosition);
}

void SceneObject::setRotation(Quat world) {
    notePoseWrite();
    // inverse() only negates x, y and z, so this relies on the parent's rotation being of unit
    // length.
    localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
}

void SceneObject::destroy() {
    // Repeated calls stop here, so an object is queued once.
    if (destroyRequested_) return;
    destroyRequested_ = true;
    engine_->queueDestroy(*this);
    engine_->noteStructureChange();
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    // Set before onAttached, so the component can already reach its object there.
    component->object_ = this;
    components_.push_back(std::move(component));
    components_.back()->onAttached();
    // Systems that keep lists of components (the window's renderer) look again.
    engine_->noteStructureChange();
}

// Runs after attach. The flags are stored before the engine is told, so it can read them when it
// takes the behaviour in.
void SceneObject::attachBehaviour(Behaviour& behaviour, bool wantsUpdate, bool wantsLateUpdate) {
    behaviour.wantsUpdate_ = wantsUpdate;
    behaviour.wantsLateUpdate_ = wantsLateUpdate;
    engine_->onBehaviourAttached(behaviour);
}

}  // namespace bd
