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
// diameter 1 and height 1, a plane of 1 by 1 facing up.
Mesh unitBox();
Mesh unitCylinder(int segments = 16);
Mesh unitSphere(int segments = 16, int rings = 10);
Mesh unitPlane();
// A capsule of diameter 1 whose height is `heightOverDiameter` diameters (at least 1: the
// two half spheres touch), scaled to height 1, so that size (d, h, d) gives round caps.
Mesh unitCapsule(float heightOverDiameter, int segments = 12, int rings = 6);
// A flat band `width` wide along the path (points in the object's frame), `raise` above
// it, with u across and v running along in metres.
Mesh stripMesh(const std::vector<Vec3>& path, float width, float raise);
// `heights` on a grid of `columns` x rows spread over sizeX by sizeZ, centred.
Mesh heightFieldMesh(const std::vector<float>& heights, int columns, float sizeX, float sizeZ);


}  // namespace bd::gl
