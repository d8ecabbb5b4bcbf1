#pragma once

#include "platform/core/Affine.h"

namespace zeplara {

// What the physics write-back of a body under a parent works out from the parent's turn and
// scale alone, kept for each body: most parents keep their turn and scale while they move.
struct ParentFrame {
    float parts[5] = {};  // the parent's a, b, d, e and z scale it was worked out for
    bool known = false;
    bool similar = false;
    bool mirrored = false;
    bool invertible = false;
    float parentAngle = 0.0f;
    Affine::PlanarInverse back{};
};

}  // namespace zeplara
