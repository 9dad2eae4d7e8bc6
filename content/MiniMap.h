#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

namespace bd {

class RawImage;
class SceneObject;
class Texture;

// The driving view's map of the level played: its streets (a city's grid, an off-road
// track), the route in yellow and the stop in red, north up, drawn once when the map is
// shown; and the bus on it as an arrow (`marker`, a child of the map) that moves and turns
// with the bus every frame. On the map view's object (`miniMapRender`), which the game
// shows when a bus is taken.
class MiniMap : public Behaviour {
  public:
    SceneObject* bus = nullptr;
    SceneObject* marker = nullptr;

    void onEnable() override;
    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    // The level's ground plan shown: its corner with the least x and z, and its side.
    float minX_ = 0, minZ_ = 0, side_ = 1;
};

}  // namespace bd
