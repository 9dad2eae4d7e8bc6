#include "content/world/WorldLooks.h"

#include <cstdint>
#include <memory>
#include <string>

#include "Scripts/WheelSnowMarks.h"
#include "platform/core/Scene.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/Texture.h"
#include "platform/media/VisualShape.h"

namespace bd {

namespace {

Color scaled(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Color towards(Color c, Color to, float t) {
    return {c.r + (to.r - c.r) * t, c.g + (to.g - c.g) * t, c.b + (to.b - c.b) * t, c.a};
}

constexpr Color kSnow{0.93f, 0.94f, 0.97f, 1};
constexpr float kNightShade = 0.2f;
constexpr float kNightPale = 0.5f;
// What stops the bus off the road or ends its level there (rocks, trees, mud) keeps a
// little more than the rest: by the night's faint light a driver who leaves the track sees
// what stands in the way.
constexpr float kNightObstacle = 0.35f;

// The walls' texture: a window a floor high and a window wide per cell, 16 by 8 cells, in
// white (the wall's own colour shows through) round dark glass. Its glow (where a lit
// wall's emission shows) marks the windows lit at night: about two in five, chosen by a
// fixed seed, some brighter than others, so that a night city reads as rooms lit here and
// there rather than as striped boxes.
constexpr int kCellPixels = 32;
constexpr int kCellsAcross = 16;
constexpr int kCellsDown = 8;
constexpr float kLitShare = 0.4f;

// The walls' window pattern, the same every time.
Texture paintWindows() {
    const int w = kCellPixels * kCellsAcross, h = kCellPixels * kCellsDown;
    Texture t("WorldWindows", w, h, Color{1, 1, 1, 1});
    t.glow.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::uint32_t seed = 0x2545F491u;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    // Within a cell, v runs up the floor: the window from 0.42 to 0.89 of it (1.35 m to
    // 2.85 m of a 3.2 m floor), across from 0.2 to 0.8 of its width.
    auto inside = [](int i, float from, float to) {
        const float f = (static_cast<float>(i) + 0.5f) / kCellPixels;
        return f >= from && f <= to;
    };
    for (int cy = 0; cy < kCellsDown; ++cy) {
        for (int cx = 0; cx < kCellsAcross; ++cx) {
            const bool lit = next() < kLitShare;
            const int brightness = lit ? 170 + static_cast<int>(next() * 85) : 0;
            const auto glow = static_cast<std::uint8_t>(brightness);
            for (int y = 0; y < kCellPixels; ++y) {
                for (int x = 0; x < kCellPixels; ++x) {
                    const bool glass = inside(x, 0.2f, 0.8f) && inside(y, 0.42f, 0.89f);
                    const bool frame = !glass && inside(x, 0.14f, 0.86f) && inside(y, 0.36f, 0.95f);
                    // Row 0 of the image is where v is 0: the bottom of the floor.
                    const int px = cx * kCellPixels + x, py = cy * kCellPixels + y;
                    if (glass) {
                        t.setPixel(px, py, {72, 92, 120});
                        t.glow[static_cast<std::size_t>(py * w + px)] = glow;
                    } else if (frame) {
                        t.setPixel(px, py, {150, 150, 150});
                    }
                }
            }
        }
    }
    return t;
}

// Each scene's own copy of the pattern, painted once a run: a level's scene is built often.
std::shared_ptr<Texture> makeWindowTexture(Scene& scene) {
    static const Texture pattern = paintWindows();
    auto& t = scene.makeAsset<Texture>(pattern.name, pattern.width, pattern.height);
    t.rgb = pattern.rgb;
    t.glow = pattern.glow;
    return t.shared_from_this();
}

}  // namespace

void WorldLooks::makePalette(Scene& scene) {
    auto make = [&](const char* name, Color color) {
        Material* m = &scene.makeAsset<Material>(std::string("World") + name, color);
        weathered_.push_back({m, color});
        return m;
    };
    Palette& p = palette_;
    p.ground = make("Grass", {0.33f, 0.5f, 0.25f, 1});
    p.asphalt = make("Asphalt", {0.25f, 0.25f, 0.27f, 1});
    p.depot = make("DepotConcrete", {0.4f, 0.4f, 0.41f, 1});
    p.pavement = make("Pavement", {0.62f, 0.6f, 0.56f, 1});
    p.kerb = make("Kerb", {0.8f, 0.79f, 0.76f, 1});
    p.marking = make("Marking", {0.95f, 0.95f, 0.9f, 1});
    p.dirt = make("Dirt", {0.55f, 0.42f, 0.28f, 1});
    const Color walls[] = {{0.62f, 0.32f, 0.24f, 1},
                           {0.86f, 0.8f, 0.66f, 1},
                           {0.6f, 0.62f, 0.64f, 1},
                           {0.45f, 0.52f, 0.6f, 1},
                           {0.78f, 0.6f, 0.35f, 1}};
    const std::shared_ptr<Texture> windows = makeWindowTexture(scene);
    for (std::size_t i = 0; i < p.walls.size(); ++i) {
        p.walls[i] = make(("Wall" + std::to_string(i)).c_str(), walls[i]);
        Material& m = *p.walls[i];
        m.mainTexture = windows;
        m.cellWidth = 2.6f;
        m.cellHeight = 3.2f;
        m.cellsAcross = kCellsAcross;
        m.cellsDown = kCellsDown;
    }
    p.roof = make("Roof", {0.3f, 0.28f, 0.27f, 1});
    p.glass = make("Glass", {0.2f, 0.28f, 0.38f, 1});
    p.metal = make("Metal", {0.6f, 0.62f, 0.65f, 1});
    p.darkMetal = make("DarkMetal", {0.18f, 0.19f, 0.2f, 1});
    p.lamp = make("Lamp", {0.9f, 0.9f, 0.8f, 1});
    p.bark = make("Bark", {0.36f, 0.25f, 0.15f, 1});
    p.leaves = make("Leaves", {0.22f, 0.45f, 0.18f, 1});
    p.needles = make("Needles", {0.12f, 0.3f, 0.16f, 1});
    p.rock = make("Rock", {0.5f, 0.49f, 0.47f, 1});
    p.water = make("Water", {0.2f, 0.38f, 0.55f, 1});
    p.mud = make("Mud", {0.33f, 0.24f, 0.15f, 1});
    const Color cars[] = {{0.75f, 0.1f, 0.1f, 1},  {0.1f, 0.25f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1},
                          {0.1f, 0.1f, 0.12f, 1},  {0.5f, 0.52f, 0.55f, 1}, {0.15f, 0.45f, 0.3f, 1}};
    for (std::size_t i = 0; i < p.cars.size(); ++i)
        p.cars[i] = make(("Car" + std::to_string(i)).c_str(), cars[i]);
    p.tyre = make("Tyre", {0.07f, 0.07f, 0.07f, 1});
    p.skin = make("Skin", {0.87f, 0.68f, 0.55f, 1});
    const Color clothes[] = {{0.2f, 0.3f, 0.6f, 1}, {0.6f, 0.2f, 0.25f, 1}, {0.25f, 0.5f, 0.3f, 1},
                             {0.35f, 0.33f, 0.3f, 1}};
    for (std::size_t i = 0; i < p.clothes.size(); ++i)
        p.clothes[i] = make(("Clothes" + std::to_string(i)).c_str(), clothes[i]);
    p.signRed = make("SignalRed", {0.5f, 0.05f, 0.05f, 1});
    p.signAmber = make("SignalAmber", {0.5f, 0.35f, 0.05f, 1});
    p.signGreen = make("SignalGreen", {0.05f, 0.4f, 0.1f, 1});
    p.sign = make("StopSign", {0.95f, 0.8f, 0.1f, 1});
    p.cone = make("ConeOrange", {0.95f, 0.35f, 0.05f, 1});
    p.bin = make("BinGreen", {0.12f, 0.3f, 0.18f, 1});
    // Its colour is what it shows; the weather leaves it alone (it shows at night only).
    p.beamPool = &scene.makeAsset<Material>("WorldBeamPool", Color{0, 0, 0, 0.5f});
}

void WorldLooks::addNightLit(VisualShape& shape, Color glow) {
    nightLit_.emplace_back(shape.handleAs<VisualShape>(), glow);
    shape.emission = current_ == WeatherShow::Night ? glow : Color{0, 0, 0, 1};
}

namespace {
// The driven bus keeps more of its paint at night than the world round it: its own lamps
// and the street's catch it, and a driver judges its corners against the kerbs and cars.
constexpr float kBusAtNight = 0.45f;
Color shadeFor(WeatherShow weather) {
    const float f = weather == WeatherShow::Night ? kBusAtNight : 1.0f;
    return {f, f, f, 1};
}
}  // namespace

void WorldLooks::addNightShaded(VisualShape& shape) {
    nightShaded_.push_back(shape.handleAs<VisualShape>());
    shape.tint = shadeFor(current_);
}

void WorldLooks::addNightLight(Light& light) {
    nightLights_.push_back(light.handleAs<Light>());
    light.setEnabled(current_ == WeatherShow::Night);
}

void WorldLooks::addNightShape(VisualShape& shape) {
    nightShapes_.push_back(shape.handleAs<VisualShape>());
    shape.setEnabled(current_ == WeatherShow::Night);
}

void WorldLooks::addSnowMarks(WheelSnowMarks& marks) {
    snowMarks_.push_back(marks.handleAs<WheelSnowMarks>());
    marks.setEnabled(current_ == WeatherShow::Snow);
}

void WorldLooks::show(WeatherShow weather) {
    current_ = weather;
    for (const Base& b : weathered_) b.material->color = b.dry;
    const Palette& p = palette_;
    if (weather == WeatherShow::Rain) {
        // Wet surfaces are darker.
        for (Material* m : {p.asphalt, p.depot, p.pavement, p.kerb, p.roof, p.rock})
            m->color = scaled(m->color, 0.55f);
        p.ground->color = scaled(p.ground->color, 0.8f);
        p.dirt->color = p.mud->color;
        p.marking->color = scaled(p.marking->color, 0.8f);
    } else if (weather == WeatherShow::Night) {
        // The presets keep much of the daylight's ambient light: the world itself darkens
        // to a fifth, so that it reads as night and lit windows and lamps stand out.
        // The dirt track, the white markings and posts and the water stay paler, as if the
        // night's faint light caught them: off the headlights a driver still finds the way,
        // and sees the pond that would end the level before he drives into it.
        for (const Base& b : weathered_) {
            if (b.material == p.lamp) continue;
            const bool pale = b.material == p.dirt || b.material == p.marking || b.material == p.water;
            const bool obstacle = b.material == p.rock || b.material == p.bark ||
                                  b.material == p.leaves || b.material == p.needles ||
                                  b.material == p.mud;
            b.material->color = scaled(b.dry, pale ? kNightPale : obstacle ? kNightObstacle : kNightShade);
        }
    } else if (weather == WeatherShow::Snow) {
        for (Material* m : {p.ground, p.pavement, p.roof}) m->color = kSnow;
        // Wheels have churned the track down to the dirt: it shows the way, brown on white.
        p.dirt->color = towards(p.dirt->color, kSnow, 0.3f);
        for (Material* m : {p.asphalt, p.depot}) m->color = towards(m->color, kSnow, 0.55f);
        for (Material* m : {p.leaves, p.needles, p.kerb}) m->color = towards(m->color, kSnow, 0.45f);
        // Rocks keep most of their grey: snow-pale, they vanished against the white ground,
        // and a driver met them unseen.
        p.rock->color = towards(p.rock->color, kSnow, 0.15f);
    }
    const bool night = weather == WeatherShow::Night;
    for (auto& [shape, glow] : nightLit_) {
        if (VisualShape* s = shape.get()) s->emission = night ? glow : Color{0, 0, 0, 1};
    }
    for (auto& light : nightLights_) {
        if (Light* l = light.get()) l->setEnabled(night);
    }
    for (auto& shape : nightShapes_) {
        if (VisualShape* s = shape.get()) s->setEnabled(night);
    }
    for (auto& shape : nightShaded_) {
        if (VisualShape* s = shape.get()) s->tint = shadeFor(weather);
    }
    for (auto& marks : snowMarks_) {
        if (WheelSnowMarks* m = marks.get()) m->setEnabled(weather == WeatherShow::Snow);
    }
}

const TypeInfo& WorldLooks::typeInfo() const {
    static const TypeInfo info = TypeBuilder<WorldLooks>("WorldLooks").build();
    return info;
}

void WeatherLook::onEnable() {
    if (looks) looks->show(weather);
}

const TypeInfo& WeatherLook::typeInfo() const {
    static const TypeInfo info = TypeBuilder<WeatherLook>("WeatherLook").build();
    return info;
}

}  // namespace bd
