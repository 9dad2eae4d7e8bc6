#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/EnabledFlag.h"

namespace bd {

// A picture of the interface: a sprite by name, tinted, filled from the left up to
// fillAmount (0 to 1; values outside are drawn as the nearest end).
class Image : public Component, public EnabledFlag {
  public:
    Color color{1, 1, 1, 1};
    std::string sprite;
    float fillAmount = 1;
};

}  // namespace bd
