#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

class Engine;

// Pixels of a sprite: RGBA, 4 bytes a pixel, rows from the bottom.
struct SpriteImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Draws a picture in code, in coordinates from 0 to 1 across and up, each shape
// smoothed over one pixel at its edges and laid over what is there. Round shapes stay
// round on a picture that is not square: their radii and thicknesses are fractions of the
// shorter side.
class SpriteCanvas {
  public:
    SpriteCanvas(int width, int height);

    void fill(Color c);
    void rect(float x0, float y0, float x1, float y1, Color c, float radius = 0);
    void circle(float cx, float cy, float r, Color c);
    void ring(float cx, float cy, float r, float thickness, Color c);
    void line(float x0, float y0, float x1, float y1, float thickness, Color c);
    void triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c);
    // The slice of a disc between two angles (radians, counter-clockwise from the right).
    void sector(float cx, float cy, float r, float from, float to, Color c);
    // Any shape, by its signed distance (negative inside) at a point, within a box.
    void shape(const std::function<float(float, float)>& distance, Color c, float x0 = 0,
               float y0 = 0, float x1 = 1, float y1 = 1);

    SpriteImage take() { return std::move(image_); }

  private:
    SpriteImage image_;
    float sx_ = 1, sy_ = 1;  // each side in units of the shorter
};

// The pictures of the interface by sprite name, drawn in code the first time each is
// asked for. An engine service: the content adds its pictures, the painter reads them.
class SpriteLibrary {
  public:
    using Painter = std::function<void(SpriteCanvas&)>;

    SpriteLibrary() = default;
    explicit SpriteLibrary(Engine&) {}

    // A later picture of the same name replaces the earlier one.
    void add(std::string name, int width, int height, Painter painter);
    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    std::vector<std::string> names() const;
    // Null for a name the library does not have.
    const SpriteImage* find(const std::string& name);

    // What stands in for a sprite that has no picture: a tile in a colour of its own
    // name, so two missing sprites do not look alike and neither is a blank rectangle.
    static SpriteImage placeholder(const std::string& name);

  private:
    struct Entry {
        int width, height;
        Painter painter;
        SpriteImage image;
        bool drawn = false;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace bd
