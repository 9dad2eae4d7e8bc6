/*
 * Switches the animation controller of `content` on when enabled and off again through a delayed
 * call to StopAnim.
 */
#include "Scripts/StopAnimation.h"

#include "platform/core/SceneObject.h"
#include "platform/media/AnimationController.h"

namespace bd {

void StopAnimation::onEnable() {
    setAnimating(true);
    // The string is the name typeInfo registers for the method, so the two must change together.
    // Disabling the behaviour does not itself stop the animation here.
    invoke("StopAnim", 7);
}

void StopAnimation::StopAnim() {
    setAnimating(false);
}

void StopAnimation::setAnimating(bool on) {
    if (!refs_.has(content, "content")) return;
    auto* animation = content->getComponent<AnimationController>();
    if (refs_.has(animation, "content's animation controller")) animation->setEnabled(on);
}

const TypeInfo& StopAnimation::typeInfo() const {
    static const TypeInfo info = TypeBuilder<StopAnimation>("StopAnimation")
                                     .op("StopAnim", &StopAnimation::StopAnim)
                                     .field("content", &StopAnimation::content)
                                     .build();
    return info;
}

}  // namespace bd
