#pragma once

#include "platform/base/Math.h"

namespace zeplara {

// The cosine and sine of the last turn about z worked out for one object: most objects keep
// their turn while they move or grow, and their matrix is made again every step.
struct TurnCache {
    float degrees = 0.0f;
    float c = 1.0f;
    float s = 0.0f;
};

// A 3D affine map (rotation and scale in the 3x3 part, then translation), column vectors.
struct Affine {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    // Translation, then Euler rotation in degrees (z first, then x, then y), then scale.
    static Affine fromTrs(Vec3 position, Vec3 eulerDegrees, Vec3 scale, TurnCache* turn = nullptr);
    // fromTrs({0, 0, 0}, {0, 0, 0}, scale) to the bit (its zeros keep their signs), inline:
    // colliders take one every time their object is scaled.
    static Affine scaling(Vec3 scale) {
        Affine a;
        a.m[0][0] = scale.x;
        a.m[0][1] = -0.0f * scale.y;
        a.m[1][0] = 0.0f * scale.x;
        a.m[1][1] = scale.y;
        a.m[2][2] = scale.z;
        return a;
    }
    Affine operator*(const Affine& o) const;
    // Inline: the physics write-back maps a point for every body under a parent each step.
    Vec3 transformPoint(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vec3 transformVector(Vec3 v) const;
    Vec3 translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // True when the map keeps the z axis apart from x and y: a turn about z only, a scale, or
    // a mirror of x or y, with any z scale.
    bool planar() const { return m[0][2] == 0.0f && m[1][2] == 0.0f && m[2][0] == 0.0f && m[2][1] == 0.0f; }
    // The turn of the map's x axis about z in radians, a mirror taken out (the angle a body
    // standing in this pose has); 0 for a map without one.
    float turnRadians() const;
    // The inverse map; a singular map (a scale of 0) inverts its invertible part only.
    Affine inverse() const;
    // The turn and scale of a planar map's inverse (a, b, d, e and z scale, as inverse() works
    // them out), false when inverse() would take its general way; then the inverse of a map
    // with those and a translation, to the bit the one inverse() gives.
    struct PlanarInverse {
        float u00, u01, u10, u11, u22;
    };
    static bool planarInverse(float a, float b, float d, float e, float i, PlanarInverse& out);
    static Affine fromPlanarInverse(const PlanarInverse& turn, float tx, float ty, float tz) {
        Affine out;
        out.m[0][0] = turn.u00;
        out.m[0][1] = turn.u01;
        out.m[0][2] = 0.0f;
        out.m[1][0] = turn.u10;
        out.m[1][1] = turn.u11;
        out.m[1][2] = 0.0f;
        out.m[2][0] = 0.0f;
        out.m[2][1] = 0.0f;
        out.m[2][2] = turn.u22;
        for (int row = 0; row < 2; ++row) out.m[row][3] = -((out.m[row][0] * tx + out.m[row][1] * ty) + 0.0f * tz);
        out.m[2][3] = -((0.0f * tx + 0.0f * ty) + out.m[2][2] * tz);
        return out;
    }
    // Splits into position, Euler degrees and scale (no shear assumed; a mirroring determinant
    // goes into a negative x scale).
    void decompose(Vec3& position, Vec3& eulerDegrees, Vec3& scale) const;
    // The Euler degrees a child of this map needs to stand turned `degreesZ` about z in the world
    // with world scale `scale`; false when the map is not planar or not invertible.
    bool turnUnder(float degreesZ, Vec3 scale, Vec3& eulerDegrees) const;
};

// Degrees as decompose() gives them: to a thousandth, from just above -180 to 180.
float tidyDegrees(float degrees);

// Euler degrees (z, then x, then y) of a pure rotation matrix.
Vec3 eulerFromRotation(const float r[3][3]);

}  // namespace zeplara
