/*
 * Turns an object by the pointer axis while it is held and by a fixed step per frame after
 * release. f_difX and i_direction carry the last turn's size and sense from the drag into the
 * release branch.
 */
#include "Scripts/CameraRotation.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

namespace {
// Applied per frame, not per second: at 60 frames a second it makes 6 degrees a second.
constexpr float kIdleTurn = 0.1f;
}

void CameraRotation::onUpdate() {
    const Input& input = engine().input();
    if (input.pointerPressedThisFrame()) {
        // Zero also means at rest: the release branch turns nothing until a drag sets it.
        f_difX = 0;
    } else if (input.pointerHeld()) {
        const float a = input.horizontalAxis();
        // With the axis steady at 0.5, f_lastX is -0.5 from the frame before, so the turn is 1
        // degree in each frame.
        f_difX = std::abs(f_lastX - a);
        if (f_lastX < a) {
            i_direction = 1;
            turn(f_difX);
        }
        if (f_lastX > a) {
            i_direction = -1;
            turn(-f_difX);
        }
        // The axis is stored negated: the next frame's difference is taken against it.
        f_lastX = -a;
    } else if (f_difX != 0) {
        f_difX = kIdleTurn;
        turn(f_difX * static_cast<float>(i_direction));
    }
}

void CameraRotation::turn(float degrees) {
    SceneObject& o = object();
    o.setLocalRotation(o.localRotation() * Quat::axisAngle({0, 1, 0}, degrees));
}

const TypeInfo& CameraRotation::typeInfo() const {
    static const TypeInfo info = TypeBuilder<CameraRotation>("CameraRotation")
                                     .field("f_lastX", &CameraRotation::f_lastX)
                                     .field("f_difX", &CameraRotation::f_difX)
                                     .field("i_direction", &CameraRotation::i_direction)
                                     .build();
    return info;
}

}  // namespace bd
