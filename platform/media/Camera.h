#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/EnabledFlag.h"

namespace bd {

class Texture;

// Looks at the world from its object's pose. The screen shows the enabled camera of the
// highest depth on an active object (the first found among equals); with none, the world
// is not drawn and only the interface shows, over black.
class Camera final : public Component, public EnabledFlag {
  public:
    int depth = 0;
    Color background{0.19f, 0.30f, 0.47f, 1};  // the sky when no sky material is set

    // The lens: vertical field of view in degrees and the clip distances in metres. An
    // orthographic camera sees orthographicSize metres each side of its centre, up and down.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;

    // A camera with a target draws into that texture (a map view, a mirror) instead of the
    // screen; the texture keeps its size. The headless capture leaves targets as they are.
    std::shared_ptr<Texture> targetTexture;
};

}  // namespace bd
