#pragma once

#include <memory>
#include <utility>

#include "platform/core/Behaviour.h"

namespace bd {

class RawImage;
class SceneObject;
class Texture;
struct LevelLayout;
struct RoadNetwork;

// The driving view's map of the level played: its streets (a city's grid, an off-road
// track), the route in yellow and the stop in red, north up; and the bus on it as an arrow
// (`marker`, a child of the map) that moves and turns with the bus every frame. The map
// shows kShownMetres of ground round the bus, wherever it is, painted again only when the
// bus nears its edge; a stop beyond it is marked on the edge towards it. On the map view's
// object (`miniMapRender`), which the game shows when a bus is taken.
class MiniMap : public Behaviour {
  public:
    SceneObject* bus = nullptr;
    SceneObject* marker = nullptr;
    static constexpr float kShownMetres = 400;

    void onEnable() override;
    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    std::pair<float, float> shownAround(float centreX, float centreZ) const;
    void paint(float centreX, float centreZ);

    const LevelLayout* row_ = nullptr;
    const RoadNetwork* net_ = nullptr;
    bool city_ = false;
    // The part of the ground shown now: its corner with the least x and z, and its side.
    float minX_ = 0, minZ_ = 0, side_ = kShownMetres;
};

}  // namespace bd
