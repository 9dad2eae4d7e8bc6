#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

// Drag to turn a displayed object about its own up axis. Once a drag has ended the object
// keeps turning slowly the last way it was dragged, until the pointer is pressed again.
class CameraRotation : public Behaviour {
  public:
    void onUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    void turn(float degrees);

    float f_lastX = 0;
    float f_difX = 0;
    int i_direction = 1;
};

}  // namespace bd
