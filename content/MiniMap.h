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
// track), the route in yellow, north up; the bus on it as an arrow (`marker`, a child of the
// map) that stays in the middle and turns with the bus, and the stop as a red mark
// (`stopMarker`, another child) where it lies, or on the edge the way it lies when it is
// farther. The map shows kShownMetres of ground round the bus and slides with it every
// frame: it shows the middle of a picture painted kPaintedShare times as wide, which is
// painted again only when the bus nears that picture's edge. On the map view's object
// (`miniMapRender`), which the game shows when a bus is taken.
class MiniMap : public Behaviour {
  public:
    SceneObject* bus = nullptr;
    SceneObject* marker = nullptr;
    SceneObject* stopMarker = nullptr;
    static constexpr float kShownMetres = 400;
    static constexpr float kPaintedShare = 1.5f;

    void onEnable() override;
    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    void paint(float centreX, float centreZ);

    const LevelLayout* row_ = nullptr;
    const RoadNetwork* net_ = nullptr;
    bool city_ = false;
    // The ground painted now: its corner with the least x and z.
    float minX_ = 0, minZ_ = 0;
};

}  // namespace bd
