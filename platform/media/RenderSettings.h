#pragma once

#include "platform/core/Math.h"

namespace bd {

class Engine;
class Material;

// The look of the world as a whole: the sky material and the ambient light. Kept for the
// run; a sky material that is freed with its scene reads as none afterwards.
class RenderSettings {
  public:
    explicit RenderSettings(Engine&) {}

    Material* skybox = nullptr;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    // Distance fog: the world fades into fogColor as exp(-(density × distance)²).
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;

    void setSkybox(Material* material) { skybox = material; }
    void setAmbientLight(Color color) { ambientLight = color; }

    // Called by a material as it is freed.
    void forget(const Material* material) {
        if (skybox == material) skybox = nullptr;
    }
};

}  // namespace bd
