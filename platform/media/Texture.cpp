#include "platform/media/Texture.h"

#include <algorithm>
#include <cmath>

namespace bd {

Texture::Texture(std::string textureName, int w, int h)
    : name(std::move(textureName)), width(std::max(w, 0)), height(std::max(h, 0)) {
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
}

Texture::Texture(std::string textureName, int w, int h, Color color)
    : Texture(std::move(textureName), w, h) {
    fill(color);
}

Texture::Rgb Texture::pixel(int x, int y) const {
    if (!contains(x, y)) return {0, 0, 0};
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           3;
    if (at + 2 >= rgb.size()) return {0, 0, 0};  // pixels not sized to match: read as black
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

void Texture::setPixel(int x, int y, Rgb value) {
    if (!contains(x, y)) return;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           3;
    if (at + 2 >= rgb.size()) return;
    std::copy(value.begin(), value.end(), rgb.begin() + static_cast<std::ptrdiff_t>(at));
}

void Texture::fill(Color color) {
    const Rgb value = toRgb(color);
    // Whole pixels only; the first is written and the painted part copied onto the rest,
    // doubling each time (a picture is filled each time a map is painted).
    const std::size_t whole = rgb.size() - rgb.size() % 3;
    if (whole == 0) return;
    std::copy(value.begin(), value.end(), rgb.begin());
    for (std::size_t done = 3; done < whole;) {
        const std::size_t n = std::min(done, whole - done);
        std::copy_n(rgb.begin(), n, rgb.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
    }
}

void Texture::fillRect(int x0, int y0, int x1, int y1, Rgb value) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1), y1 = std::min(y1, height - 1);
    // Wholly off the picture (or its corners swapped): nothing. A negative x1 would wrap
    // round to the picture's end below.
    if (x0 > x1 || y0 > y1) return;
    for (int y = y0; y <= y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::size_t from = (row + static_cast<std::size_t>(x0)) * 3;
        // Pixels not sized to match: only whole pixels within them are written.
        const std::size_t to = std::min((row + static_cast<std::size_t>(x1) + 1) * 3,
                                        rgb.size() - rgb.size() % 3);
        for (std::size_t at = from; at < to; at += 3) {
            rgb[at] = value[0];
            rgb[at + 1] = value[1];
            rgb[at + 2] = value[2];
        }
    }
}

bool Texture::anyLit() const {
    return std::any_of(rgb.begin(), rgb.end(), [](std::uint8_t v) { return v != 0; });
}

Texture::Rgb Texture::toRgb(Color color) {
    auto channel = [](float v) {
        const float c = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(std::lround(c * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

}  // namespace bd
