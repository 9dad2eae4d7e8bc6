/*
 * Switches the object's animation controller on when enabled and has a delayed call switch it off.
 */
#include "Scripts/Animation.h"

#include "platform/core/SceneObject.h"
#include "platform/media/AnimationController.h"

namespace bd {

void NewZelboScript::onEnable() {
    setAnimating(true);
    // The name is the one registered as an op in typeInfo, so change both together. Enabled at 0 s
    // and again at 0.6 s, the first stop falls at 1 s and cuts the second run to 0.4 s.
    invoke("StopAnimation", 1);
}

void NewZelboScript::StopAnimation() {
    setAnimating(false);
}

void NewZelboScript::setAnimating(bool on) {
    auto* animation = object().getComponent<AnimationController>();
    if (refs_.has(animation, "animation controller")) animation->setEnabled(on);
}

const TypeInfo& NewZelboScript::typeInfo() const {
    static const TypeInfo info = TypeBuilder<NewZelboScript>("NewZelboScript")
                                     .op("StopAnimation", &NewZelboScript::StopAnimation)
                                     .build();
    return info;
}

}  // namespace bd
