#pragma once

#include <optional>
#include <variant>

#include "platform/core/Math.h"

namespace bd {

// Collider shapes placed in the world. Scene objects carry no scale, so a shape is its
// local description moved by its object's world pose.
struct WorldBox {
    Vec3 center;
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit, right-handed
    float half[3] = {0.5f, 0.5f, 0.5f};
};

struct WorldSphere {
    Vec3 center;
    float radius = 0.5f;
};

using WorldShape = std::variant<WorldBox, WorldSphere>;

struct Aabb {
    Vec3 min, max;
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool operator==(const Aabb& o) const { return min == o.min && max == o.max; }
};

// Negative sizes and radii count by their magnitude.
WorldBox makeWorldBox(Vec3 objectPosition, Quat objectRotation, Vec3 localCenter, Vec3 size);
WorldSphere makeWorldSphere(Vec3 objectPosition, Quat objectRotation, Vec3 localCenter,
                            float radius);

Aabb boundsOf(const WorldShape& shape);
// False when any coordinate is NaN or infinite; such a shape takes part in nothing.
bool isFinite(const Aabb& box);

// Touching counts as overlapping. Box against box is an exact separating-axis test.
bool overlaps(const WorldShape& a, const WorldShape& b);

// The outward normal, flat on the ground plan, of the face of a shape that a point stands in
// front of: of a box the side face the point lies furthest outside of (top and bottom do
// not count), of a sphere the direction from its centre. None when the point is at the
// centre.
Vec3 flatFaceNormal(const WorldShape& shape, Vec3 point);

struct RayContact {
    float distance = 0;
    Vec3 normal;
};
// Where a ray from outside the shape first meets it, within maxDistance. A ray that starts
// inside the shape does not see it. `direction` must be of unit length.
std::optional<RayContact> intersectRay(const WorldShape& shape, Vec3 origin, Vec3 direction,
                                       float maxDistance);

}  // namespace bd
