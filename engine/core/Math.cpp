// Conventions: x right, y up, z forward (the forward of an unrotated object is +z). Euler angles are
// degrees applied about z, then x, then y, so Euler(v) == AngleAxis(y) * AngleAxis(x) * AngleAxis(z).
// Matrices are column-major: element (row r, column c) is m[c * 4 + r].
#include "engine/core/Math.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

float At(const Mat4& a, int row, int col) { return a.m[col * 4 + row]; }
float& At(Mat4& a, int row, int col) { return a.m[col * 4 + row]; }

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

// Rotation from an orthonormal basis (the columns of the rotation matrix).
Quat FromBasis(Vec3 x, Vec3 y, Vec3 z) {
    const float trace = x.x + y.y + z.z;
    Quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q;
}

}  // namespace

Vec3 Vec3::Normalized() const {
    const float len = Length();
    // A NaN length fails the comparison too, so NaN vectors become zero.
    if (!(len > 1e-5f)) return {};
    return *this / len;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    if (n == Vec3{}) return Identity();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles can be read from.
    const float r02 = 2 * (x * z + w * y), r12 = 2 * (y * z - w * x), r22 = 1 - 2 * (x * x + y * y);
    const float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
    const float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ax = std::asin(sx), ay, az;
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Gimbal lock: y and z turn about the same axis; put all of it into y.
        ay = std::atan2(-r20, r00);
        az = 0;
    }
    return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = forward.Normalized();
    if (z == Vec3{}) return Identity();
    Vec3 x = Vec3::Cross(up, z).Normalized();
    if (x == Vec3{}) {
        // up is parallel to forward: any perpendicular will do, pick one deterministically.
        x = Vec3::Cross(std::fabs(z.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, z).Normalized();
    }
    const Vec3 y = Vec3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosTheta < 0) {  // take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    if (cosTheta > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float theta = std::acos(cosTheta);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    const Vec3 cx = r * Vec3{1, 0, 0} * s.x, cy = r * Vec3{0, 1, 0} * s.y, cz = r * Vec3{0, 0, 1} * s.z;
    Mat4 out;
    out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
    out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
    out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 out;
    out.m[0] = f / aspect;
    out.m[5] = f;
    out.m[10] = (farZ + nearZ) / (nearZ - farZ);
    out.m[11] = -1;
    out.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    out.m[15] = 0;
    return out;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // The world is left-handed (z forward) and GL's view space looks down -z, so the view matrix
    // mirrors z: world +x stays on the right of the screen.
    const Quat r = Quat::LookRotation(target - eye, up);
    const Vec3 right = r * Vec3{1, 0, 0}, u = r * Vec3{0, 1, 0}, back = -(r * Vec3{0, 0, 1});
    Mat4 out;
    const Vec3 rows[3] = {right, u, back};
    for (int i = 0; i < 3; ++i) {
        At(out, i, 0) = rows[i].x;
        At(out, i, 1) = rows[i].y;
        At(out, i, 2) = rows[i].z;
        At(out, i, 3) = -Vec3::Dot(rows[i], eye);
    }
    return out;
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [A | I].
    Mat4 a = *this, inv;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(At(a, r, col)) > std::fabs(At(a, pivot, col))) pivot = r;
        if (std::fabs(At(a, pivot, col)) < 1e-12f) return Identity();  // singular: no sensible inverse
        if (pivot != col)
            for (int c = 0; c < 4; ++c) {
                std::swap(At(a, pivot, c), At(a, col, c));
                std::swap(At(inv, pivot, c), At(inv, col, c));
            }
        const float d = At(a, col, col);
        for (int c = 0; c < 4; ++c) {
            At(a, col, c) /= d;
            At(inv, col, c) /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const float f = At(a, r, col);
            if (f == 0) continue;
            for (int c = 0; c < 4; ++c) {
                At(a, r, c) -= f * At(a, col, c);
                At(inv, r, c) -= f * At(inv, col, c);
            }
        }
    }
    return inv;
}

Vec4 Mat4::Multiply(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const Vec4 r = Multiply({p.x, p.y, p.z, 1});
    if (r.w == 1 || r.w == 0) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    const Vec4 r = Multiply({v.x, v.y, v.z, 0});
    return {r.x, r.y, r.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(a, r, k) * At(b, k, c);
            At(out, r, c) = sum;
        }
    return out;
}

}  // namespace engine
