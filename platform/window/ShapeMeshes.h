#pragma once

// Triangle meshes of the visual shapes, as plain vertex and index arrays. The shapes that
// only differ by size share one unit mesh (scaled by the instance's matrix); strips and
// height fields are built from their own points. Nothing here talks to GL, so the meshes
// are checked without a display.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/media/VisualShape.h"

namespace bd::gl {

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

// Unit meshes, centred on the origin: a box of side 1, an upright cylinder and a sphere of
// diameter 1 and height 1, a plane of 1 by 1 facing up. The closed ones (all but the
// plane) wind their triangles so that the cross product of the first two edges points
// outwards, so that their backs can be left out.
Mesh unitBox();
Mesh unitCylinder(int segments = 16);
Mesh unitSphere(int segments = 16, int rings = 10);
Mesh unitPlane();
// A capsule of diameter 1 whose height is `heightOverDiameter` diameters (at least 1: the
// two half spheres touch), scaled to height 1, so that size (d, h, d) gives round caps.
Mesh unitCapsule(float heightOverDiameter, int segments = 12, int rings = 6);
// The unit box with its eight corners only, for light that is the same over each face (no
// lamp reaches it): each face's two triangles end on a corner of their own that carries
// the face's normal, the corner whose light a flat-shaded triangle takes. A third of the
// vertices of unitBox(), no texture coordinates.
Mesh unitCornerBox();

// Levels of detail of the round shapes: 0 is the full mesh, higher levels have fewer
// segments for shapes that look small. A box's level 1 is unitCornerBox().
inline constexpr int kDetailLevels = 3;
// The unit mesh of a kind (capsules: their height over diameter in tenths) at a level.
Mesh unitMesh(VisualShape::Kind kind, int variant, int detail);
// A flat band `width` wide along the path (points in the object's frame), `raise` above
// it, with u across and v running along in metres.
Mesh stripMesh(const std::vector<Vec3>& path, float width, float raise);
// `heights` on a grid of `columns` x rows spread over sizeX by sizeZ, centred.
Mesh heightFieldMesh(const std::vector<float>& heights, int columns, float sizeX, float sizeZ);


}  // namespace bd::gl
