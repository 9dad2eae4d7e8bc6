#include "content/CloseDoorPrompt.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/PathFollower.h"

namespace bd {

void CloseDoorPrompt::onUpdate() {
    if (shown_ || !openButton || !closeButton) return;
    if (!offered_) {
        offered_ = openButton->activeInHierarchy();
        return;
    }
    if (!opened_) {
        opened_ = !openButton->activeSelf();
        if (!opened_) return;
        // Every walker, switched on or not: a group switched on later walks too.
        for (PathFollower* walk : engine().findObjectsOfType<PathFollower>(true))
            walkers_.push_back(walk->handleAs<PathFollower>());
        return;
    }
    if (!passengersSettled()) {
        settled_ = 0;
        return;
    }
    settled_ += engine().clock().deltaTime();
    if (settled_ < afterSeconds) return;
    closeButton->setActive(true);
    shown_ = true;
}

// The arrival shows the open button in the sequence phase, after this frame's updates, and
// a press is taken before the next frame's: looking only in onUpdate would miss a button
// pressed the moment it came up, and the stop would never offer the close button.
void CloseDoorPrompt::onLateUpdate() {
    if (!offered_ && openButton) offered_ = openButton->activeInHierarchy();
}

bool CloseDoorPrompt::passengersSettled() const {
    for (const Handle<PathFollower>& handle : walkers_) {
        const PathFollower* walk = handle.get();
        if (walk && walk->object().activeInHierarchy() && walk->enabled() && !walk->finished())
            return false;
    }
    return true;
}

const TypeInfo& CloseDoorPrompt::typeInfo() const {
    static const TypeInfo info = TypeBuilder<CloseDoorPrompt>("CloseDoorPrompt")
                                     .field("openButton", &CloseDoorPrompt::openButton)
                                     .field("closeButton", &CloseDoorPrompt::closeButton)
                                     .field("afterSeconds", &CloseDoorPrompt::afterSeconds)
                                     .build();
    return info;
}

}  // namespace bd
