#include "platform/window/ShapeMeshes.h"

#include <algorithm>
#include <cmath>

namespace bd::gl {

namespace {
constexpr float kPi = 3.14159265358979f;

std::uint32_t index(const Mesh& m) {
    return static_cast<std::uint32_t>(m.vertices.size());
}

void quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}
}  // namespace

Mesh unitBox() {
    Mesh m;
    // Each face: its normal and two axes spanning it.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : faces) {
        const Vec3 n = f[0], s = f[1], t = f[2];
        const std::uint32_t base = index(m);
        for (int corner = 0; corner < 4; ++corner) {
            const float a = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
            const float b = corner >= 2 ? 0.5f : -0.5f;
            const Vec3 p = n * 0.5f + s * a + t * b;
            m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, a + 0.5f, b + 0.5f});
        }
        // The corners' edges cross inwards: wound the other way.
        quad(m, base, base + 3, base + 2, base + 1);
    }
    return m;
}

Mesh unitCornerBox() {
    Mesh m;
    // Corner i has x, y, z of +0.5 where bits 0, 1, 2 of i are set. Each face names its
    // corners in order, starting with the one that carries its
    // normal, wound as unitBox's faces are; no two faces start on the same corner.
    struct Face {
        Vec3 normal;
        std::uint32_t corners[4];
    };
    const Face faces[6] = {{{1, 0, 0}, {5, 1, 3, 7}},  {{-1, 0, 0}, {2, 0, 4, 6}},
                           {{0, 1, 0}, {7, 3, 2, 6}},  {{0, -1, 0}, {0, 1, 5, 4}},
                           {{0, 0, 1}, {4, 5, 7, 6}},  {{0, 0, -1}, {3, 1, 0, 2}}};
    for (std::uint32_t i = 0; i < 8; ++i) {
        const float x = (i & 1) ? 0.5f : -0.5f, y = (i & 2) ? 0.5f : -0.5f,
                    z = (i & 4) ? 0.5f : -0.5f;
        m.vertices.push_back({x, y, z, 0, 1, 0, 0, 0});
    }
    for (const Face& f : faces) {
        Vertex& lead = m.vertices[f.corners[0]];
        lead.nx = f.normal.x, lead.ny = f.normal.y, lead.nz = f.normal.z;
        const auto* c = f.corners;
        // Both triangles end on the face's own corner (GL's provoking vertex is the last).
        m.indices.insert(m.indices.end(), {c[1], c[2], c[0], c[2], c[3], c[0]});
    }
    return m;
}

Mesh unitCylinder(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    // The side, with a seam of its own so that u runs 0 to 1 around.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float x = std::sin(a), z = std::cos(a);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        m.vertices.push_back({x * 0.5f, -0.5f, z * 0.5f, x, 0, z, u, 0});
        m.vertices.push_back({x * 0.5f, 0.5f, z * 0.5f, x, 0, z, u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<std::uint32_t>(2 * i);
        quad(m, b, b + 2, b + 3, b + 1);
    }
    // The two caps as fans.
    for (const float y : {-0.5f, 0.5f}) {
        const std::uint32_t centre = index(m);
        m.vertices.push_back({0, y, 0, 0, y * 2, 0, 0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float x = std::sin(a), z = std::cos(a);
            m.vertices.push_back(
                {x * 0.5f, y, z * 0.5f, 0, y * 2, 0, 0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            const auto v = centre + 1 + static_cast<std::uint32_t>(i);
            // Facing outwards: up for the top cap, down for the bottom one.
            if (y > 0) {
                m.indices.insert(m.indices.end(), {centre, v, v + 1});
            } else {
                m.indices.insert(m.indices.end(), {centre, v + 1, v});
            }
        }
    }
    return m;
}

namespace {
// Rings of a sphere of radius 0.5 from the bottom pole to the top, the lower half moved
// down by `stretch` and the upper half up by it (0 gives a sphere). A stretched body has
// its equator twice, once for each half, so that the straight side between is a band.
Mesh roundBody(int segments, int rings, float stretch) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2) & ~1;  // even, so that the equator is a ring
    const int half = rings / 2;
    Mesh m;
    int ringCount = 0;
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float y = -std::cos(polar), ring = std::sin(polar);
        const int copies = (r == half && stretch > 0) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const bool lower = r < half || (r == half && copy == 0 && copies == 2);
            const float shift = r == half && copies == 1 ? 0.0f : (lower ? -stretch : stretch);
            for (int i = 0; i <= segments; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
                const float x = std::sin(a) * ring, z = std::cos(a) * ring;
                m.vertices.push_back({x * 0.5f, y * 0.5f + shift, z * 0.5f, x, y, z,
                                      static_cast<float>(i) / static_cast<float>(segments),
                                      static_cast<float>(r) / static_cast<float>(rings)});
            }
            ++ringCount;
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(ringCount); ++r) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t a = r * stride + i;
            quad(m, a, a + 1, a + 1 + stride, a + stride);
        }
    }
    return m;
}
}  // namespace

Mesh unitSphere(int segments, int rings) {
    return roundBody(segments, rings, 0);
}

Mesh unitCapsule(float heightOverDiameter, int segments, int rings) {
    const float h = std::isfinite(heightOverDiameter) ? std::max(heightOverDiameter, 1.0f) : 1.0f;
    // Built with diameter 1 and height h, then squeezed to height 1 so that the instance's
    // size.y restores it.
    Mesh m = roundBody(segments, rings, (h - 1) / 2);
    for (Vertex& v : m.vertices) v.py /= h;
    return m;
}

Mesh unitMesh(VisualShape::Kind kind, int variant, int detail) {
    detail = std::clamp(detail, 0, kDetailLevels - 1);
    switch (kind) {
        case VisualShape::Kind::Cylinder: {
            constexpr int segments[kDetailLevels] = {16, 10, 6};
            return unitCylinder(segments[detail]);
        }
        case VisualShape::Kind::Sphere: {
            constexpr int segments[kDetailLevels] = {16, 10, 7};
            constexpr int rings[kDetailLevels] = {10, 6, 4};
            return unitSphere(segments[detail], rings[detail]);
        }
        case VisualShape::Kind::Capsule: {
            constexpr int segments[kDetailLevels] = {12, 8, 6};
            constexpr int rings[kDetailLevels] = {6, 4, 4};
            return unitCapsule(static_cast<float>(variant) / 10.0f, segments[detail],
                               rings[detail]);
        }
        case VisualShape::Kind::Plane:
            return unitPlane();
        default:
            return detail > 0 ? unitCornerBox() : unitBox();
    }
}

Mesh unitPlane() {
    Mesh m;
    m.vertices = {{-0.5f, 0, -0.5f, 0, 1, 0, 0, 0},
                  {0.5f, 0, -0.5f, 0, 1, 0, 1, 0},
                  {0.5f, 0, 0.5f, 0, 1, 0, 1, 1},
                  {-0.5f, 0, 0.5f, 0, 1, 0, 0, 1}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

Mesh stripMesh(const std::vector<Vec3>& path, float width, float raise) {
    Mesh m;
    if (path.size() < 2 || !std::isfinite(width)) return m;
    const float half = width / 2;
    float along = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The direction at a point: the mean of the segments meeting there.
        const Vec3 before = i > 0 ? path[i] - path[i - 1] : path[1] - path[0];
        const Vec3 after = i + 1 < path.size() ? path[i + 1] - path[i] : before;
        Vec3 dir{before.x + after.x, 0, before.z + after.z};
        if (dir.length() <= 0) dir = {0, 0, 1};
        dir = dir.normalized();
        const Vec3 side{dir.z, 0, -dir.x};  // to the right of the direction of travel
        if (i > 0) along += Vec3::distance(path[i], path[i - 1]);
        const Vec3 p = path[i] + Vec3{0, raise, 0};
        const Vec3 l = p - side * half, r = p + side * half;
        m.vertices.push_back({l.x, l.y, l.z, 0, 1, 0, 0, along});
        m.vertices.push_back({r.x, r.y, r.z, 0, 1, 0, 1, along});
    }
    for (std::uint32_t i = 0; i + 1 < path.size(); ++i) quad(m, 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
    return m;
}

Mesh heightFieldMesh(const std::vector<float>& heights, int columns, float sizeX, float sizeZ) {
    Mesh m;
    if (columns < 2) return m;
    const auto cols = static_cast<std::size_t>(columns);
    const std::size_t rows = heights.size() / cols;
    if (rows < 2) return m;
    const float dx = sizeX / static_cast<float>(cols - 1), dz = sizeZ / static_cast<float>(rows - 1);
    auto h = [&](std::size_t c, std::size_t r) {
        const float v = heights[r * cols + c];
        return std::isfinite(v) ? v : 0.0f;
    };
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            // The normal from the slopes to the neighbours.
            const float sx = (h(std::min(c + 1, cols - 1), r) - h(c > 0 ? c - 1 : 0, r)) /
                             (dx * static_cast<float>((c > 0) + (c + 1 < cols)));
            const float sz = (h(c, std::min(r + 1, rows - 1)) - h(c, r > 0 ? r - 1 : 0)) /
                             (dz * static_cast<float>((r > 0) + (r + 1 < rows)));
            const Vec3 n = Vec3{-sx, 1, -sz}.normalized();
            m.vertices.push_back({static_cast<float>(c) * dx - sizeX / 2, h(c, r),
                                  static_cast<float>(r) * dz - sizeZ / 2, n.x, n.y, n.z,
                                  static_cast<float>(c) * dx, static_cast<float>(r) * dz});
        }
    }
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        for (std::uint32_t c = 0; c + 1 < cols; ++c) {
            const auto a = static_cast<std::uint32_t>(r * cols + c);
            const auto stride = static_cast<std::uint32_t>(cols);
            quad(m, a, a + stride, a + stride + 1, a + 1);
        }
    }
    return m;
}

}  // namespace bd::gl
