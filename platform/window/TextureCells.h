#pragma once

// Where a box's texture lies when its material cuts the texture into cells
// (Material::cellWidth and the rest): the bake works the texture coordinates out here, and
// the instanced shapes' vertex shader (GlRenderer.cpp, "cellUv") does the same sums, so a
// wall looks the same whichever way it is drawn.

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/core/Math.h"
#include "platform/media/Material.h"

namespace bd::gl {

// Whether the material's texture lies in cells.
inline bool hasCells(const Material* m) {
    return m && m->cellWidth > 0 && m->cellHeight > 0;
}

// The cell a box's texture starts at, from where the box stands: neighbours differ.
inline std::uint32_t cellStart(Vec3 centre) {
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(centre.x)));
    const auto z = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(centre.z)));
    std::uint32_t h = (x * 73856093u) ^ (z * 19349663u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// The texture coordinates of a corner of a unit box's face (its unit normal and its
// coordinates on the face, 0 to 1, v upwards on the sides), for a box of this scale
// standing at `centre`. Side faces take a whole number of cells across (at least one) and
// a cell per cellHeight metres up from the bottom edge; the top and the bottom take the
// corner of one cell, where a wall's texture shows the wall.
inline std::pair<float, float> cellUv(const Material* m, Vec3 centre, Vec3 normal, Vec3 scale,
                                      std::pair<float, float> uv) {
    if (!hasCells(m)) return uv;
    const auto across = static_cast<std::uint32_t>(m->cellsAcross > 1 ? m->cellsAcross : 1);
    const auto down = static_cast<std::uint32_t>(m->cellsDown > 1 ? m->cellsDown : 1);
    const std::uint32_t h = cellStart(centre);
    const auto cx = static_cast<float>(h % across);
    const auto cy = static_cast<float>((h / across) % down);
    const float fa = static_cast<float>(across), fd = static_cast<float>(down);
    if (std::abs(normal.y) > 0.5f) return {(cx + 0.05f) / fa, (cy + 0.05f) / fd};
    const float width = std::abs(std::abs(normal.x) > 0.5f ? scale.z : scale.x);
    const float cells = std::max(1.0f, std::floor(width / m->cellWidth + 0.5f));
    return {(cx + uv.first * cells) / fa,
            (cy + uv.second * std::abs(scale.y) / m->cellHeight) / fd};
}

}  // namespace bd::gl
