#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/EnabledFlag.h"

namespace bd {

// Lights the ground of the world drawn by the cameras while enabled on an active object.
class Light : public Component, public EnabledFlag {
  public:
    Color color{1, 1, 1, 1};
    float intensity = 1;
};

}  // namespace bd
