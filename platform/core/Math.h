/*
 * Provides plain value types whose operators return new values, most of them usable in constant
 * expressions. Matrix4x4 ties them together: TRS builds a placement, the product chains placements
 * from parent to child, MultiplyPoint and MultiplyVector apply them, and InverseAffine goes back.
 * The vector and color Lerp functions do not clamp t, while Mathf::Lerp does.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Small value types shared by every engine library: points, colors and rectangles.
// Screen and canvas coordinates are bottom-left origin with y up.
namespace engine::core {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares the floats exactly, so results that differ only by rounding are unequal;
    // Mathf::Approximately allows for that on single values.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // With t outside 0..1 this extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value does not turn into a 3D one with z = 0 unnoticed; XY() goes the
    // other way and drops z.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // The unit vector in this direction, or the zero vector for a (near-)zero vector.
    Vector3 Normalized() const {
        const float m = Magnitude();
        // The threshold also keeps the division from blowing up on tiny lengths. Callers that need
        // a direction must handle the zero vector.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: x cross y gives +z, and y cross x gives -z.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vector4&) const = default;
};

// A color with float channels, nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default Color is opaque black, whereas a default Color32 is fully transparent.
    float a = 1.0f;

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha along with the other channels, so halving an opaque color also makes it half
    // transparent. Results are not clamped.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A color with 8-bit channels, the layout of texture pixels (R, G, B, A in memory).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    constexpr bool operator==(const Color32&) const = default;

    // Rounds each clamped channel to the nearest 8-bit value, so 1.0 becomes 255.
    static Color32 FromColor(Color c) {
        auto channel = [](float v) {
            // Clamping comes first because a value outside 0..255 would wrap in the cast: 1.2
            // would become 306 and then 50. With it, 1.2 gives 255, and 0.5 gives 127.5, which
            // rounds to 128.
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// An axis-aligned rectangle: (x, y) is the bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        // The left and bottom edges count as inside, the right and top edges do not, so a point on
        // the border of two adjoining rectangles belongs to one of them. A rectangle of zero width
        // or height contains nothing.
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// An affine transform of 3D points, column-major (m[column * 4 + row]), as transforms use it:
// translation, a rotation about z and a scale. Only the affine part is ever used.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    // Translate * RotateZ(degrees) * Scale.
    static Matrix4x4 TRS(Vector3 translation, float eulerZDegrees, Vector3 scale) {
        const float radians = eulerZDegrees * 3.14159265358979323846f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        Matrix4x4 r;
        // The first two columns are the rotated x and y axes, each stretched by its own scale. For
        // 90 degrees and scale (2, 1, 1) the first column is about (0, 2, 0), so the point (1, 0,
        // 0) lands 2 above the translation.
        r.m[0] = c * scale.x;
        r.m[1] = s * scale.x;
        r.m[4] = -s * scale.y;
        r.m[5] = c * scale.y;
        r.m[10] = scale.z;
        r.m[12] = translation.x;
        r.m[13] = translation.y;
        r.m[14] = translation.z;
        return r;
    }
    constexpr float At(int row, int column) const { return m[column * 4 + row]; }
    // The right operand is applied first: in parent * local, a point goes through local and then
    // parent. The result is built in a separate matrix, so the operands stay intact while they are
    // read. Swapping the operands generally gives a different placement.
    constexpr Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, column);
                r.m[column * 4 + row] = sum;
            }
        }
        return r;
    }
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Leaves out the translation, as suits directions and offsets: moving an object does not
    // change them, but rotation and scale do.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    // The inverse of the affine part; a singular matrix (a zero scale) gives the identity.
    Matrix4x4 InverseAffine() const {
        const float a = m[0], b = m[4], c = m[8];
        const float d = m[1], e = m[5], f = m[9];
        const float g = m[2], h = m[6], i = m[10];
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // The determinant is the product of the three scales for a TRS matrix, so small scales
        // count as singular too: 0.00001 on each axis gives 1e-15 and returns the identity.
        if (std::fabs(det) < 1e-12f) return Identity();
        const float inv = 1.0f / det;
        Matrix4x4 r;
        // The inverse of the 3x3 part is its adjugate, the transposed matrix of cofactors, divided
        // by the determinant.
        r.m[0] = (e * i - f * h) * inv;
        r.m[4] = (c * h - b * i) * inv;
        r.m[8] = (b * f - c * e) * inv;
        r.m[1] = (f * g - d * i) * inv;
        r.m[5] = (a * i - c * g) * inv;
        r.m[9] = (c * d - a * f) * inv;
        r.m[2] = (d * h - e * g) * inv;
        r.m[6] = (b * g - a * h) * inv;
        r.m[10] = (a * e - b * d) * inv;
        // The translation is undone after the inverse rotation and scale, so it must be passed
        // through them and negated: for scale 2 and translation 5 the inverse has scale 0.5 and
        // translation -2.5, which takes 5 back to 0.
        const Vector3 t = r.MultiplyVector({m[12], m[13], m[14]});
        r.m[12] = -t.x;
        r.m[13] = -t.y;
        r.m[14] = -t.z;
        return r;
    }
};

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
// NaN fails both comparisons and is returned unchanged.
constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Holds the result between a and b: from 10 to 20, t = 1.5 gives 20 here and 25 in LerpUnclamped.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never falls below 1e-6: near 1000000 a
    // difference of about 1 passes, while for values below 1 the fixed floor applies.
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

}  // namespace engine::core
