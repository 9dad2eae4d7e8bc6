#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace bd {

class Light;
class Material;
class Scene;
class VisualShape;
class WheelSnowMarks;

enum class WeatherShow { Clear, Night, Rain, Snow };

// The shared materials of the worlds and what the weather does to them: wet roads in
// rain, white ground in snow, lit windows, lamps and headlights at night. It sits on the
// weather's root; each weather light carries a WeatherLook that shows its weather when
// the game's preset switches that light on. Night-lit shapes are kept by handle, so a
// level world built later, or destroyed first, is no trouble.
class WorldLooks : public Behaviour {
  public:
    struct Palette {
        Material* ground = nullptr;  // grass between city blocks, the off-road hills
        Material* asphalt = nullptr;
        Material* depot = nullptr;
        Material* pavement = nullptr;
        Material* kerb = nullptr;
        Material* marking = nullptr;
        Material* dirt = nullptr;
        std::array<Material*, 5> walls{};
        Material* roof = nullptr;
        Material* glass = nullptr;
        Material* metal = nullptr;
        Material* darkMetal = nullptr;
        Material* lamp = nullptr;
        Material* bark = nullptr;
        Material* leaves = nullptr;
        Material* needles = nullptr;
        Material* rock = nullptr;
        Material* water = nullptr;
        Material* mud = nullptr;
        std::array<Material*, 6> cars{};
        Material* tyre = nullptr;
        Material* skin = nullptr;
        std::array<Material*, 4> clothes{};
        Material* signRed = nullptr;
        Material* signAmber = nullptr;
        Material* signGreen = nullptr;
        Material* sign = nullptr;
        Material* cone = nullptr;     // traffic cones and the red of barriers
        Material* bin = nullptr;
        Material* beamPool = nullptr;  // see-through: the headlights' pool on the road
        std::array<Material*, 4> parkedBuses{};
    };

    // Makes the palette as assets of the scene.
    void makePalette(Scene& scene);
    const Palette& palette() const { return palette_; }

    // A shape that glows at night with this light (windows, lamps, headlights).
    void addNightLit(VisualShape& shape, Color glow);
    // A shape whose own material the weather leaves alone (a bus's chosen paint) but which
    // darkens at night, less than the world around it (kBusAtNight).
    void addNightShaded(VisualShape& shape);
    // A light that shines at night only (street lamps).
    void addNightLight(Light& light);
    // A shape drawn at night only (the pool of a bus's headlights on the road).
    void addNightShape(VisualShape& shape);
    // The buses' snow tracks are drawn in snow only.
    void addSnowMarks(WheelSnowMarks& marks);

    void show(WeatherShow weather);
    WeatherShow current() const { return current_; }

    const TypeInfo& typeInfo() const override;

  private:
    struct Base {
        Material* material;
        Color dry;
    };
    Palette palette_;
    std::vector<Base> weathered_;  // materials the weather recolours, with their own colour
    std::vector<std::pair<Handle<VisualShape>, Color>> nightLit_;
    std::vector<Handle<WheelSnowMarks>> snowMarks_;
    std::vector<Handle<Light>> nightLights_;
    std::vector<Handle<VisualShape>> nightShaded_;
    std::vector<Handle<VisualShape>> nightShapes_;
    WeatherShow current_ = WeatherShow::Clear;
};

// On a weather light: shows its weather whenever the light is switched on.
class WeatherLook : public Behaviour {
  public:
    WorldLooks* looks = nullptr;
    WeatherShow weather = WeatherShow::Clear;

    void onEnable() override;
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
