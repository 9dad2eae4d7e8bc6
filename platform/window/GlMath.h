#pragma once

// The little matrix algebra the renderer needs: column-major 4x4 matrices as GL takes
// them, built from the engine's poses. Nothing here talks to GL.

#include <array>
#include <cmath>

#include "platform/core/Math.h"

namespace bd::gl {

struct Mat4 {
    std::array<float, 16> m{};  // column-major: m[column * 4 + row]

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    static Mat4 identity() {
        Mat4 r;
        for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
        return r;
    }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }

    // The point p (w = 1) transformed, divided by w.
    Vec3 transformPoint(Vec3 p) const {
        const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }
};

// Position, rotation and per-axis scale in one matrix (scale first, then rotate, then move).
inline Mat4 poseMatrix(Vec3 position, Quat rotation, Vec3 scale = {1, 1, 1}) {
    const Vec3 right = rotation.rotate({1, 0, 0}) * scale.x;
    const Vec3 up = rotation.rotate({0, 1, 0}) * scale.y;
    const Vec3 forward = rotation.rotate({0, 0, 1}) * scale.z;
    Mat4 r = Mat4::identity();
    r.at(0, 0) = right.x, r.at(1, 0) = right.y, r.at(2, 0) = right.z;
    r.at(0, 1) = up.x, r.at(1, 1) = up.y, r.at(2, 1) = up.z;
    r.at(0, 2) = forward.x, r.at(1, 2) = forward.y, r.at(2, 2) = forward.z;
    r.at(0, 3) = position.x, r.at(1, 3) = position.y, r.at(2, 3) = position.z;
    return r;
}

// World to the camera's frame: x right, y up, z the way it looks (the world is
// left-handed: +Z forward, +X right, +Y up).
inline Mat4 viewMatrix(Vec3 position, Quat rotation) {
    const Vec3 right = rotation.rotate({1, 0, 0});
    const Vec3 up = rotation.rotate({0, 1, 0});
    const Vec3 forward = rotation.rotate({0, 0, 1});
    Mat4 r = Mat4::identity();
    r.at(0, 0) = right.x, r.at(0, 1) = right.y, r.at(0, 2) = right.z;
    r.at(1, 0) = up.x, r.at(1, 1) = up.y, r.at(1, 2) = up.z;
    r.at(2, 0) = forward.x, r.at(2, 1) = forward.y, r.at(2, 2) = forward.z;
    r.at(0, 3) = -Vec3::dot(right, position);
    r.at(1, 3) = -Vec3::dot(up, position);
    r.at(2, 3) = -Vec3::dot(forward, position);
    return r;
}

// Camera frame to clip space with depth growing along +z: near maps to -1, far to 1.
inline Mat4 perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(verticalFovDegrees * 3.14159265358979f / 360.0f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    r.at(3, 2) = 1;
    return r;
}

// A box halfHeight high each side of the centre (and halfHeight × aspect wide), seen along +z.
inline Mat4 orthographic(float halfHeight, float aspect, float nearClip, float farClip) {
    Mat4 r = Mat4::identity();
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (farClip - nearClip);
    r.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

}  // namespace bd::gl
