#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/EnabledFlag.h"

namespace bd {

class Material;

// What an object looks like in the world: a shape of its own, in the object's local
// frame (centred on `offset`, scaled by `size`), coloured by its material (colour and
// texture) times `tint`. The window's renderer and the headless capture draw the same
// shapes; an object without one is not drawn. Shapes of the same kind and material are
// drawn together, so a level of many boxes costs few draw calls.
class VisualShape final : public Component, public EnabledFlag {
  public:
    enum class Kind : std::uint8_t {
        Box,         // size = full extents
        Cylinder,    // size.x, size.z = diameters, size.y = height; upright
        Sphere,      // size = diameters
        Capsule,     // size.x = diameter, size.y = height; upright
        Plane,       // size.x by size.z, facing up, size.y unused
        Strip,       // a flat band of width size.x along `path` (local points), raised size.y
        HeightField  // `heights` on a grid of `columns` x rows over size.x by size.z
    };

    VisualShape() = default;
    VisualShape(Kind shapeKind, Vec3 shapeSize, Material* shapeMaterial = nullptr,
                Color shapeTint = {1, 1, 1, 1})
        : kind(shapeKind), size(shapeSize), material(shapeMaterial), tint(shapeTint) {}

    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset{};
    Material* material = nullptr;
    Color tint{1, 1, 1, 1};
    // Light of its own, added whatever the lights (lit windows, lamps, headlights at night).
    Color emission{0, 0, 0, 1};

    // Strip: the centre line, in the object's local frame.
    std::vector<Vec3> path;
    // Height field: row-major heights, `columns` per row; rows = heights.size() / columns.
    std::vector<float> heights;
    int columns = 0;

    // Bumped by whoever changes path or heights after the first draw, so that a renderer
    // holding a mesh built from them builds it again.
    std::uint32_t geometryVersion = 0;

    // Set by a world's builder on a shape that stays where it was built for as long as its
    // level stands (a wall, a kerb, a lamp post): the window's renderer bakes such boxes
    // into merged meshes, a few per area, instead of drawing each one every frame. It
    // still notices when one is disabled, recoloured, resized or moved, and shows it as it
    // is then.
    bool standing = false;
};

}  // namespace bd
