/*
 * Places boxes and spheres in the world and answers questions about them: bounds, overlap, ray
 * contact and a flat side normal. The public overlaps and intersectRay look at which kind each
 * variant holds and hand over to the private routine for that case. The box tests work in a box's
 * own frame, where its faces lie at plus and minus half along each axis. They rely on the unit
 * axes and non-negative sizes that makeWorldBox and makeWorldSphere produce. No state is kept
 * between calls.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bd {

namespace {

// Keeps near-parallel edge pairs from producing a cross axis of zero length, which would
// report a separation that is not there; the test errs towards overlapping.
constexpr float kParallelSlack = 1e-6f;

float component(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// The point expressed in the box's own frame.
Vec3 toBoxFrame(const WorldBox& box, Vec3 p) {
    const Vec3 d = p - box.center;
    return {Vec3::dot(d, box.axes[0]), Vec3::dot(d, box.axes[1]), Vec3::dot(d, box.axes[2])};
}

// Tries 15 axes: three face normals of each box and nine edge pairs. One axis with a gap proves
// the boxes apart; only when none has a gap do they overlap. Two unrotated unit boxes 1.2 apart on
// x fail at once, as 1.2 exceeds 0.5 + 0.5.
bool boxBox(const WorldBox& a, const WorldBox& b) {
    // r[i][j]: b's axis j in a's frame.
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vec3::dot(a.axes[i], b.axes[j]);
            // The slack goes into the radii only. The distances use the exact r, so the slack can
            // hide a hairline gap but never create one.
            absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
        }
    }
    const Vec3 tv = toBoxFrame(a, b.center);
    const float t[3] = {tv.x, tv.y, tv.z};

    for (int i = 0; i < 3; ++i) {  // a's face normals
        // Half the length of b's shadow on a's axis i. A unit box turned 45 degrees about y casts
        // about 0.354 + 0.354 = 0.707 on x.
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {  // b's face normals
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        // Column j of r is b's axis j in a's frame, so this is the centre offset measured along
        // that axis.
        const float dist = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (dist > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {  // edge against edge: the axis a_i x b_j
        // The cross product has no component along a_i, so only the other two indices appear. It
        // is not normalised: distance and radii carry the same factor, which leaves the comparison
        // valid.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            const float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// Adds up the squared distance from the centre to the nearest point of the box; a centre within
// the box gives 0. With half sizes 1, a centre at (1.8, 1.8, 0) gives 0.64 + 0.64 = 1.28, so
// radius 1 misses although each axis alone is only 0.8 out.
bool sphereBox(const WorldSphere& s, const WorldBox& box) {
    const Vec3 local = toBoxFrame(box, s.center);
    float outside = 0;
    for (int k = 0; k < 3; ++k) {
        const float c = component(local, k);
        const float excess = std::fabs(c) - box.half[k];
        if (excess > 0) outside += excess * excess;
    }
    return outside <= s.radius * s.radius;
}

bool sphereSphere(const WorldSphere& a, const WorldSphere& b) {
    const Vec3 d = a.center - b.center;
    const float reach = a.radius + b.radius;
    return Vec3::dot(d, d) <= reach * reach;
}

// Clips the ray against the three pairs of faces: it is in the box from the latest entry to the
// earliest exit. With half sizes 1, an origin at x = -5 and direction +x, entry is at 4, exit at 6
// and the normal is -x. Turning into the box's frame keeps lengths, so t is also the world
// distance.
std::optional<RayContact> rayBox(const WorldBox& box, Vec3 origin, Vec3 dir, float maxDistance) {
    const Vec3 o = toBoxFrame(box, origin);
    const Vec3 d{Vec3::dot(dir, box.axes[0]), Vec3::dot(dir, box.axes[1]),
                 Vec3::dot(dir, box.axes[2])};
    bool inside = true;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int k = 0; k < 3; ++k) {
        const float ok = component(o, k), dk = component(d, k), h = box.half[k];
        // Only an origin strictly between all three pairs of faces counts as inside; one on a face
        // does not.
        if (std::fabs(ok) >= h) inside = false;
        // Dividing by such a small component could give infinity or NaN. The ray hardly moves
        // along this axis, so the origin's position alone decides.
        if (std::fabs(dk) < 1e-12f) {
            if (std::fabs(ok) > h) return std::nullopt;  // parallel to this slab, outside it
            continue;
        }
        float t1 = (-h - ok) / dk;
        float t2 = (h - ok) / dk;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            // The slab entered last holds the face that is hit, and its normal points against the
            // ray's travel.
            tEnter = t1;
            enterAxis = k;
            enterSign = dk > 0 ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    // A negative exit means the box lies behind the origin. No entry axis means the direction was
    // practically zero.
    if (inside || enterAxis < 0 || tExit < 0) return std::nullopt;
    const float t = std::max(tEnter, 0.0f);
    if (t > maxDistance) return std::nullopt;
    return RayContact{t, box.axes[enterAxis] * enterSign};
}

// Solves |m + dir * t| = radius for the nearer root. The short form without a leading coefficient
// holds only for a unit direction. For radius 1 and a centre 5 ahead, b = -5, c = 24 and disc = 1,
// so t = 4.
std::optional<RayContact> raySphere(const WorldSphere& s, Vec3 origin, Vec3 dir,
                                    float maxDistance) {
    const Vec3 m = origin - s.center;
    const float b = Vec3::dot(m, dir);
    const float c = Vec3::dot(m, m) - s.radius * s.radius;
    if (c < 0) return std::nullopt;  // starts inside
    // Outside the sphere and heading away from it, so both roots would lie behind the origin.
    if (c > 0 && b > 0) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = std::max(-b - std::sqrt(disc), 0.0f);
    if (t > maxDistance) return std::nullopt;
    return RayContact{t, (origin + dir * t - s.center).normalized()};
}

}  // namespace

WorldBox makeWorldBox(Vec3 objectPosition, Quat objectRotation, Vec3 localCenter, Vec3 size) {
    WorldBox box;
    box.center = objectPosition + objectRotation.rotate(localCenter);
    // Normalised again because projections onto these axes are read as true lengths.
    box.axes[0] = objectRotation.rotate({1, 0, 0}).normalized();
    box.axes[1] = objectRotation.rotate({0, 1, 0}).normalized();
    box.axes[2] = objectRotation.rotate({0, 0, 1}).normalized();
    box.half[0] = std::fabs(size.x) * 0.5f;
    box.half[1] = std::fabs(size.y) * 0.5f;
    box.half[2] = std::fabs(size.z) * 0.5f;
    return box;
}

WorldSphere makeWorldSphere(Vec3 objectPosition, Quat objectRotation, Vec3 localCenter,
                            float radius) {
    return {objectPosition + objectRotation.rotate(localCenter), std::fabs(radius)};
}

Aabb boundsOf(const WorldShape& shape) {
    if (const auto* s = std::get_if<WorldSphere>(&shape)) {
        const Vec3 r{s->radius, s->radius, s->radius};
        return {s->center - r, s->center + r};
    }
    const auto& box = std::get<WorldBox>(shape);
    float extent[3];
    for (int k = 0; k < 3; ++k) {
        extent[k] = 0;
        // Each box axis adds its reach along world axis k, which gives the tightest bounds. A unit
        // cube turned 45 degrees about y reaches about 0.707 on x and z, and 0.5 on y.
        for (int j = 0; j < 3; ++j) extent[k] += box.half[j] * std::fabs(component(box.axes[j], k));
    }
    const Vec3 e{extent[0], extent[1], extent[2]};
    return {box.center - e, box.center + e};
}

bool isFinite(const Aabb& box) {
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(component(box.min, k)) || !std::isfinite(component(box.max, k))) {
            return false;
        }
    }
    return true;
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
    const auto* sa = std::get_if<WorldSphere>(&a);
    const auto* sb = std::get_if<WorldSphere>(&b);
    if (sa && sb) return sphereSphere(*sa, *sb);
    if (sa) return sphereBox(*sa, std::get<WorldBox>(b));
    // sphereBox takes the sphere first; swapping the arguments does not change the answer.
    if (sb) return sphereBox(*sb, std::get<WorldBox>(a));
    return boxBox(std::get<WorldBox>(a), std::get<WorldBox>(b));
}

std::optional<RayContact> intersectRay(const WorldShape& shape, Vec3 origin, Vec3 direction,
                                       float maxDistance) {
    if (const auto* s = std::get_if<WorldSphere>(&shape)) {
        return raySphere(*s, origin, direction, maxDistance);
    }
    return rayBox(std::get<WorldBox>(shape), origin, direction, maxDistance);
}

Vec3 flatFaceNormal(const WorldShape& shape, Vec3 point) {
    auto flat = [](Vec3 v) { return Vec3{v.x, 0, v.z}; };
    if (const WorldSphere* sphere = std::get_if<WorldSphere>(&shape))
        return flat(point - sphere->center).normalized();
    const WorldBox& box = std::get<WorldBox>(shape);
    const Vec3 d = point - box.center;
    Vec3 normal;
    float furthest = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const Vec3 side = flat(box.axes[i]);
        // A level axis keeps length 1 when flattened and an upright one drops to 0. Below 0.5 the
        // axis leans more than 60 degrees out of the ground plane.
        if (side.length() < 0.5f) continue;  // the top and bottom faces
        const float along = Vec3::dot(d, box.axes[i]);
        const float outside = std::fabs(along) - box.half[i];
        // Values are negative within the faces, hence the start at minus infinity. With half sizes
        // 1 on x and 3 on z, a point offset by (2, 0, 2.5) scores 1 and -0.5, so the x face wins.
        // On a tie the earlier axis stays.
        if (outside > furthest) {
            furthest = outside;
            normal = side.normalized() * (along < 0 ? -1.0f : 1.0f);
        }
    }
    return normal;
}

}  // namespace bd
