#include "platform/core/Affine.h"

#include <cmath>

namespace zeplara {
namespace {

// The cosine and sine of a turn in degrees, an unturned one exactly 1 and 0. Side by side in
// one block, the compiler makes the two one sincos call (the same bits as the two calls).
void turnOf(float degrees, float& c, float& s) {
    if (degrees == 0.0f) return;
    const float radians = degrees * DEG_TO_RAD;
    c = std::cos(radians);
    s = std::sin(radians);
}

void rotationMatrix(Vec3 eulerDegrees, float r[3][3]) {
    const float cx = std::cos(eulerDegrees.x * DEG_TO_RAD), sx = std::sin(eulerDegrees.x * DEG_TO_RAD);
    const float cy = std::cos(eulerDegrees.y * DEG_TO_RAD), sy = std::sin(eulerDegrees.y * DEG_TO_RAD);
    const float cz = std::cos(eulerDegrees.z * DEG_TO_RAD), sz = std::sin(eulerDegrees.z * DEG_TO_RAD);
    // Ry * Rx * Rz
    r[0][0] = cy * cz + sy * sx * sz;
    r[0][1] = -cy * sz + sy * sx * cz;
    r[0][2] = sy * cx;
    r[1][0] = cx * sz;
    r[1][1] = cx * cz;
    r[1][2] = -sx;
    r[2][0] = -sy * cz + cy * sx * sz;
    r[2][1] = sy * sz + cy * sx * cz;
    r[2][2] = cy * cx;
}

}  // namespace

// Snaps float noise off, so decomposed angles read as 180 rather than 179.99998.
float tidyDegrees(float degrees) {
    float rounded = std::round(degrees * 1000.0f) / 1000.0f;
    if (std::fabs(rounded - degrees) < 1e-3f) degrees = rounded;
    if (degrees <= -180.0f + 1e-4f) degrees += 360.0f;
    if (degrees == -0.0f) degrees = 0.0f;
    return degrees;
}

Affine Affine::fromTrs(Vec3 position, Vec3 eulerDegrees, Vec3 scale, TurnCache* turn) {
    Affine a;
    float r[3][3];
    const bool mirrored = eulerDegrees.y == 180.0f;
    if (eulerDegrees.x == 0.0f && (eulerDegrees.y == 0.0f || mirrored)) {
        // The common 2D case: a turn about z, after a mirror about y when y is 180. sin 180 is
        // taken as the exact zero it stands for, so a mirrored map stays in the plane instead of
        // tilting z by a float step. Multiplying by the sign is exact.
        float c = 1.0f, s = 0.0f;
        if (turn && turn->degrees == eulerDegrees.z) {
            c = turn->c;
            s = turn->s;
        } else {
            turnOf(eulerDegrees.z, c, s);
            if (turn) *turn = {eulerDegrees.z, c, s};
        }
        const float flip = mirrored ? -1.0f : 1.0f;
        a.m[0][0] = (flip * c) * scale.x;
        a.m[0][1] = (-flip * s) * scale.y;
        a.m[0][2] = 0.0f;
        a.m[1][0] = s * scale.x;
        a.m[1][1] = c * scale.y;
        a.m[1][2] = 0.0f;
        a.m[2][0] = 0.0f;
        a.m[2][1] = 0.0f;
        a.m[2][2] = flip * scale.z;
        a.m[0][3] = position.x;
        a.m[1][3] = position.y;
        a.m[2][3] = position.z;
        return a;
    }
    rotationMatrix(eulerDegrees, r);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) a.m[row][col] = r[row][col] * s[col];
    }
    a.m[0][3] = position.x;
    a.m[1][3] = position.y;
    a.m[2][3] = position.z;
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine out;
    if (planar() && o.planar()) {
        // Turned about z only on both sides: the general sums below, in the same order, with
        // the entries that stay zero left out.
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                out.m[row][col] = ((0.0f + m[row][0] * o.m[0][col]) + m[row][1] * o.m[1][col]) + m[row][2] * o.m[2][col];
            }
            out.m[row][2] = 0.0f;
            out.m[row][3] = ((m[row][3] + m[row][0] * o.m[0][3]) + m[row][1] * o.m[1][3]) + m[row][2] * o.m[2][3];
        }
        out.m[2][0] = out.m[2][1] = 0.0f;
        out.m[2][2] = ((0.0f + m[2][0] * o.m[0][2]) + m[2][1] * o.m[1][2]) + m[2][2] * o.m[2][2];
        out.m[2][3] = ((m[2][3] + m[2][0] * o.m[0][3]) + m[2][1] * o.m[1][3]) + m[2][2] * o.m[2][3];
        return out;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = (col == 3) ? m[row][3] : 0.0f;
            for (int k = 0; k < 3; ++k) sum += m[row][k] * o.m[k][col];
            out.m[row][col] = sum;
        }
    }
    return out;
}

Vec3 Affine::transformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

float Affine::turnRadians() const {
    float x = m[0][0], y = m[1][0];
    if (m[0][0] * m[1][1] - m[0][1] * m[1][0] < 0) {
        x = -x;
        y = -y;
    }
    if (x == 0.0f && y == 0.0f) return 0.0f;
    // Unturned, atan2 would give back y itself (a zero of y's sign): most objects.
    if (y == 0.0f && x > 0.0f) return y;
    return std::atan2(y, x);
}

bool Affine::planarInverse(float a, float b, float d, float e, float i, PlanarInverse& out) {
    // The general inverse below with its zero terms left out, in the same order.
    const float det = a * (e * i) - b * (d * i);
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float inv = 1.0f / det;
    out.u00 = (e * i) * inv;
    out.u01 = (0.0f - b * i) * inv;
    out.u10 = (0.0f - d * i) * inv;
    out.u11 = (a * i) * inv;
    out.u22 = (a * e - b * d) * inv;
    return true;
}

Affine Affine::inverse() const {
    Affine out;
    PlanarInverse turn;
    if (planar() && planarInverse(m[0][0], m[0][1], m[1][0], m[1][1], m[2][2], turn)) {
        return fromPlanarInverse(turn, m[0][3], m[1][3], m[2][3]);
    }
    // Invert column by column: columns are rotation * scale, so divide out each column's length.
    float cols[3][3];
    float lengthSq[3];
    for (int col = 0; col < 3; ++col) {
        lengthSq[col] = 0.0f;
        for (int row = 0; row < 3; ++row) {
            cols[col][row] = m[row][col];
            lengthSq[col] += m[row][col] * m[row][col];
        }
    }
    // General 3x3 inverse when invertible; otherwise a pseudo-inverse of the orthogonal columns.
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::fabs(det) > 1e-12f) {
        const float inv = 1.0f / det;
        out.m[0][0] = (e * i - f * h) * inv;
        out.m[0][1] = (c * h - b * i) * inv;
        out.m[0][2] = (b * f - c * e) * inv;
        out.m[1][0] = (f * g - d * i) * inv;
        out.m[1][1] = (a * i - c * g) * inv;
        out.m[1][2] = (c * d - a * f) * inv;
        out.m[2][0] = (d * h - e * g) * inv;
        out.m[2][1] = (b * g - a * h) * inv;
        out.m[2][2] = (a * e - b * d) * inv;
    } else {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                out.m[row][col] = lengthSq[row] > 1e-20f ? cols[row][col] / lengthSq[row] : 0.0f;
            }
        }
    }
    const Vec3 t = translation();
    for (int row = 0; row < 3; ++row) {
        out.m[row][3] = -(out.m[row][0] * t.x + out.m[row][1] * t.y + out.m[row][2] * t.z);
    }
    return out;
}

bool Affine::turnUnder(float degreesZ, Vec3 scale, Vec3& eulerDegrees) const {
    if (!planar()) return false;
    // inverse() * fromTrs({0, 0, 0}, {0, 0, degreesZ}, scale), term for term, leaving out the
    // translation nobody reads and the products of zeros.
    const float a = m[0][0], b = m[0][1], d = m[1][0], e = m[1][1], i = m[2][2];
    const float det = a * (e * i) - b * (d * i);
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float inv = 1.0f / det;
    const float u00 = (e * i) * inv, u01 = (0.0f - b * i) * inv;
    const float u10 = (0.0f - d * i) * inv, u11 = (a * i) * inv;
    const float u22 = (a * e - b * d) * inv;
    float c = 1.0f, s = 0.0f;
    turnOf(degreesZ, c, s);
    const float t00 = c * scale.x, t01 = -s * scale.y, t10 = s * scale.x, t11 = c * scale.y;
    Affine local;
    local.m[0][0] = (0.0f + u00 * t00) + u01 * t10;
    local.m[0][1] = (0.0f + u00 * t01) + u01 * t11;
    local.m[1][0] = (0.0f + u10 * t00) + u11 * t10;
    local.m[1][1] = (0.0f + u10 * t01) + u11 * t11;
    local.m[2][2] = 0.0f + u22 * scale.z;
    Vec3 position, scaleIgnored;
    local.decompose(position, eulerDegrees, scaleIgnored);
    return true;
}

Vec3 eulerFromRotation(const float r[3][3]) {
    const float sx = -r[1][2];
    // A turn about z alone: asin(0) and atan2(0, positive) are exactly zero and tidy to +0,
    // so only the z angle needs working out.
    if (r[1][2] == 0.0f && r[0][2] == 0.0f && r[2][2] > 0.0f) {
        return {0.0f, 0.0f, tidyDegrees(std::atan2(r[1][0], r[1][1]) * RAD_TO_DEG)};
    }
    float x, y, z;
    if (sx > 0.99999f || sx < -0.99999f) {
        // Gimbal lock: fold z into y.
        x = sx > 0 ? 90.0f : -90.0f;
        y = std::atan2(-r[2][0], r[0][0]) * RAD_TO_DEG;
        z = 0.0f;
    } else {
        x = std::asin(sx) * RAD_TO_DEG;
        y = std::atan2(r[0][2], r[2][2]) * RAD_TO_DEG;
        z = std::atan2(r[1][0], r[1][1]) * RAD_TO_DEG;
    }
    return {tidyDegrees(x), tidyDegrees(y), tidyDegrees(z)};
}

void Affine::decompose(Vec3& position, Vec3& eulerDegrees, Vec3& scale) const {
    position = translation();
    if (planar()) {
        // The general split below with its zero terms left out: a z turn, mirrored about y
        // when z is flipped.
        float s0 = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
        const float s1 = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
        const float s2 = std::sqrt(m[2][2] * m[2][2]);
        const float det = m[0][0] * (m[1][1] * m[2][2]) - m[0][1] * (m[1][0] * m[2][2]);
        if (det < 0) s0 = -s0;
        const float r10 = std::fabs(s0) > 1e-12f ? m[1][0] / s0 : 0.0f;
        const float r11 = std::fabs(s1) > 1e-12f ? m[1][1] / s1 : 1.0f;
        scale = {s0, s1, s2};
        const float y = (m[2][2] < 0.0f && s2 > 1e-12f) ? 180.0f : 0.0f;
        eulerDegrees = {0.0f, y, tidyDegrees(std::atan2(r10, r11) * RAD_TO_DEG)};
        return;
    }
    float s[3];
    float r[3][3];
    for (int col = 0; col < 3; ++col) {
        s[col] = std::sqrt(m[0][col] * m[0][col] + m[1][col] * m[1][col] + m[2][col] * m[2][col]);
    }
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (det < 0) s[0] = -s[0];
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            r[row][col] = std::fabs(s[col]) > 1e-12f ? m[row][col] / s[col] : (row == col ? 1.0f : 0.0f);
        }
    }
    scale = {s[0], s[1], s[2]};
    eulerDegrees = eulerFromRotation(r);
}

}  // namespace zeplara
