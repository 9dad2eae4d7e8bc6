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
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        std::copy(value.begin(), value.end(), rgb.begin() + static_cast<std::ptrdiff_t>(i));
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
