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
    // The part of the texture shown, in fractions of its size from its top left corner: all
    // of it unless set. A view that slides over a larger picture (a map) moves only this.
    struct UvRect {
        float x = 0, y = 0, width = 1, height = 1;
    };

    std::shared_ptr<Texture> texture;
    Color color{1, 1, 1, 1};
    UvRect uvRect;
};

}  // namespace bd
