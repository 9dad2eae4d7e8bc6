#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

// Lights the ground of the world drawn by the cameras while enabled on an active object.
class Light : public Component {
  public:
    bool enabled = true;
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }

    Color color{1, 1, 1, 1};
    float intensity = 1;
};

}  // namespace bd
