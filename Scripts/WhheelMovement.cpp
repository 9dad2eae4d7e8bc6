/*
 * Turns each tyre a little further every update by multiplying one shared rotation step onto its
 * local rotation.
 */
#include "Scripts/WhheelMovement.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

void WhheelMovement::onUpdate() {
    // Scaling by the frame time keeps the rate independent of the frame rate: at 350 a frame of
    // 0.02 s turns the tyres by 7 degrees.
    const Quat spin = Quat::axisAngle({1, 0, 0}, engine().clock().deltaTime() * speed);
    const std::pair<SceneObject*, const char*> tyres[] = {
        {Tyre1, "Tyre1"}, {Tyre2, "Tyre2"}, {Tyre3, "Tyre3"}, {Tyre4, "Tyre4"}};
    for (const auto& [tyre, field] : tyres) {
        // The step is multiplied on the right, which makes it turn about the tyre's own x axis and
        // not its parent's. A missing tyre is passed over and the others still spin.
        if (refs_.has(tyre, field)) tyre->setLocalRotation(tyre->localRotation() * spin);
    }
}

const TypeInfo& WhheelMovement::typeInfo() const {
    static const TypeInfo info = TypeBuilder<WhheelMovement>("WhheelMovement")
                                     .field("Tyre1", &WhheelMovement::Tyre1)
                                     .field("Tyre2", &WhheelMovement::Tyre2)
                                     .field("Tyre3", &WhheelMovement::Tyre3)
                                     .field("Tyre4", &WhheelMovement::Tyre4)
                                     .field("speed", &WhheelMovement::speed)
                                     .build();
    return info;
}

}  // namespace bd
