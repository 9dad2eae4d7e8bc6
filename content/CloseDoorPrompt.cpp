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

bool CloseDoorPrompt::passengersSettled() const {
    for (const PathFollower* walk : engine().findObjectsOfType<PathFollower>()) {
        if (walk->enabled() && !walk->finished()) return false;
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
