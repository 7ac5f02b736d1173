/*
 * Builds, combines and inverts affine transforms, with the translation in the fourth column and
 * points treated as column vectors. The factories write just the entries that matter to them and
 * leave the rest to the default-constructed matrix, which therefore has to be the identity.
 */
#include "platform/render/Matrix4x4.h"

#include <cmath>

namespace engine::render {

using core::Vector3;

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::RotateZ(float degrees) {
    float c = 1.0f;
    float s = 0.0f;
    // Quarter turns are taken exactly: sin and cos differ in the last bit between C libraries,
    // and an axis-aligned quad must land on the same pixels everywhere.
    const double turns = static_cast<double>(degrees) / 90.0;
    if (std::isfinite(turns) && turns == std::floor(turns)) {
        // fmod runs before the cast so that a huge angle still fits a long. Its result keeps the
        // sign, and adding 4 corrects that: -90 gives -1, then 3, so c = 0 and s = -1.
        const long quarter = static_cast<long>(std::fmod(turns, 4.0));
        switch ((quarter + 4) % 4) {
            case 0: c = 1; s = 0; break;
            case 1: c = 0; s = 1; break;
            case 2: c = -1; s = 0; break;
            default: c = 0; s = -1; break;
        }
    } else if (std::isfinite(degrees)) {
        const double radians = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
        c = static_cast<float>(std::cos(radians));
        s = static_cast<float>(std::sin(radians));
    }
    Matrix4x4 r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

// The rightmost factor acts first: with scale 2, 90 degrees and a move of 5 along x, (1, 0, 0)
// becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, float degreesZ, Vector3 s) {
    return Translate(t) * RotateZ(degreesZ) * Scale(s);
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * o.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

// The fourth row is not read and nothing is divided by w, so this suits affine matrices.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    // Inverse of the upper 3x3 by cofactors, then the translation moved back through it.
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float A = e * i - f * h;
    const float B = -(d * i - f * g);
    const float C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // A singular matrix, such as a scale with 0 in z, yields the identity, which a caller cannot
    // tell from a real result.
    if (det == 0.0f || !std::isfinite(det)) return Identity();
    const float inv = 1.0f / det;
    Matrix4x4 r;
    r.m[0][0] = A * inv;
    r.m[0][1] = -(b * i - c * h) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = C * inv;
    r.m[2][1] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    const Vector3 t{m[0][3], m[1][3], m[2][3]};
    // Needs the 3x3 part of r finished. For scale 2 and translation 6 on x, back.x is 3 and the
    // stored translation -3, so 8 maps to 8 * 0.5 - 3 = 1.
    const Vector3 back = r.MultiplyVector(t);
    r.m[0][3] = -back.x;
    r.m[1][3] = -back.y;
    r.m[2][3] = -back.z;
    return r;
}

}  // namespace engine::render
