#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/EnabledFlag.h"

namespace bd {

// Looks at the world from its object's pose. The screen shows the enabled camera of the
// highest depth on an active object (the first found among equals); with none, the world
// is not drawn and only the interface shows, over black.
class Camera : public Component, public EnabledFlag {
  public:
    int depth = 0;
    Color background{0.19f, 0.30f, 0.47f, 1};  // the sky when no sky material is set
};

}  // namespace bd
