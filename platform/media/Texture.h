#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace bd {

// An image in 24-bit RGB: width × height pixels, three bytes each, row 0 at the top.
// Shared between materials and raw images by shared_ptr; one made as a scene asset can
// be handed on with shared_from_this().
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    using Rgb = std::array<std::uint8_t, 3>;

    Texture() = default;
    // Black pixels; a negative size counts as 0.
    Texture(std::string textureName, int w, int h);
    Texture(std::string textureName, int w, int h, Color fill);

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    // Where a shape's emission shows on it, one byte a pixel (255: all of it): a wall's
    // lit windows. Empty: everywhere.
    std::vector<std::uint8_t> glow;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Black outside the image.
    Rgb pixel(int x, int y) const;
    // Ignored outside the image.
    void setPixel(int x, int y, Rgb value);
    void fill(Color color);
    // Every pixel from (x0, y0) to (x1, y1), both included, that lies in the image: as
    // setPixel on each of them, a row at a time.
    void fillRect(int x0, int y0, int x1, int y1, Rgb value);
    // Whether any pixel is not black.
    bool anyLit() const;

    static Rgb toRgb(Color color);
};

// A texture field prints as the texture's name; only "none" can be set from text, as
// there is no registry of textures by name.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static std::string toText(const std::shared_ptr<Texture>& v) { return v ? v->name : "none"; }
    static bool fromText(std::string_view text, std::shared_ptr<Texture>& out,
                         const FieldContext&) {
        if (text != "none") return false;
        out.reset();
        return true;
    }
};

}  // namespace bd
