#pragma once

#include <cmath>

namespace bd {

// Degrees in a radian: angle in radians times this is the angle in degrees.
inline constexpr float kDegreesPerRadian = 57.2957795f;

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        const float len = length();
        return len > 0 ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
};

// Unit quaternion. Euler angles are in degrees, applied in the order Z, X, Y, as the
// scene files state their rotations (yaw is a turn about the up axis Y).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    friend bool operator==(Quat, Quat) = default;
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 rotate(Vec3 v) const {
        const Quat p{v.x, v.y, v.z, 0};
        const Quat r = *this * p * inverse();
        return {r.x, r.y, r.z};
    }
    static Quat axisAngle(Vec3 axis, float degrees) {
        const float half = degrees * 3.14159265358979f / 360.0f;
        const Vec3 a = axis.normalized();
        const float s = std::sin(half);
        return {a.x * s, a.y * s, a.z * s, std::cos(half)};
    }
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
    }
    // Heading about the up axis, in degrees (0 faces +Z, 90 faces +X).
    float yaw() const {
        const Vec3 f = rotate({0, 0, 1});
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265358979f;
    }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(Color, Color) = default;
};

}  // namespace bd
