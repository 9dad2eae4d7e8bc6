#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/EnabledFlag.h"

namespace bd {

// Lights the world drawn by the cameras while enabled on an active object. A directional
// light (the sun, the moon) shines along its object's forward axis everywhere; a point
// light all round and a spot light in a cone along its forward axis (headlights, street
// lamps), both fading out at `range` metres.
class Light final : public Component, public EnabledFlag {
  public:
    enum class Type { Directional, Point, Spot };

    Color color{1, 1, 1, 1};
    float intensity = 1;
    Type type = Type::Directional;
    float range = 10;
    float spotAngle = 30;  // the cone's full angle in degrees
};

}  // namespace bd
