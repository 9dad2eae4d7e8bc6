#pragma once

#include "platform/core/Component.h"

namespace bd {

// Draws a track behind its moving object while emitting.
class TrailRenderer : public Component {
  public:
    bool emitting = true;
};

}  // namespace bd
