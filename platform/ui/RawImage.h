#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/EnabledFlag.h"
#include "platform/media/Texture.h"

namespace bd {

// Shows a texture as it is (a photo, a map view), tinted by its colour.
class RawImage : public Component, public EnabledFlag {
  public:
    std::shared_ptr<Texture> texture;
    Color color{1, 1, 1, 1};
};

}  // namespace bd
