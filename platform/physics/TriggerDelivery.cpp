/*
 * Passes a trigger's enter or exit to the behaviours on one side of the pair. Both public
 * functions go through deliver, which first gathers all receivers as handles and then calls their
 * hooks one by one, the collider's own object before its body's.
 */
#include "platform/physics/TriggerDelivery.h"

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace bd {

namespace {

void collectReceivers(SceneObject& object, std::vector<Handle<Behaviour>>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        // Behaviours not yet created are left out.
        if (auto* b = c->asBehaviour(); b && b->created()) {
            out.push_back(b->handleAs<Behaviour>());
        }
    }
}

void deliver(Collider& side, Collider& other, bool enter) {
    // A snapshot: a hook may add components, or switch objects off for those after it.
    std::vector<Handle<Behaviour>> receivers;
    collectReceivers(side.object(), receivers);
    // When the body sits on the collider's own object, a second pass would call each behaviour
    // twice.
    if (Body* body = side.attachedBody(); body && &body->object() != &side.object()) {
        collectReceivers(body->object(), receivers);
    }
    const Handle<Collider> otherHandle = other.handleAs<Collider>();
    for (const auto& h : receivers) {
        // Resolved again on each turn, since an earlier hook may have removed this receiver or the
        // other collider, or made the object inactive.
        Behaviour* b = h.get();
        Collider* o = otherHandle.get();
        if (!b || !o || !b->object().activeInHierarchy()) continue;
        if (enter) {
            b->onTriggerEnter(*o);
        } else {
            b->onTriggerExit(*o);
        }
    }
}

}  // namespace

void deliverTriggerEnter(Collider& side, Collider& other) {
    deliver(side, other, true);
}

void deliverTriggerExit(Collider& side, Collider& other) {
    deliver(side, other, false);
}

}  // namespace bd
