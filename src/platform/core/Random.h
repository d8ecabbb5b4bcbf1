#pragma once

#include <cstdint>

namespace zeplara {

// The game's one random source. Seedable, and the same on every platform, so a run with a fixed
// seed and input is reproducible step for step.
class Random final {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    // The source's whole state: seeding with it goes on with the very same numbers.
    uint64_t state() const { return state_; }

    // An integer from `first` (included) towards `second` (excluded), in either direction:
    // range(0, -250) gives 0, -1, ..., -249. Equal bounds give `first`.
    int range(int first, int second);
    // A float in [first, second] (both included, in either order).
    float rangeFloat(float first, float second);
    uint64_t next();

private:
    uint64_t state_ = 0;
};

}  // namespace zeplara
