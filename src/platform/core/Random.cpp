/*
 * Turns one 64-bit state into integers and floats; each draw steps that state once in next(), so
 * results depend on the seed and the order of calls.
 */
#include "platform/core/Random.h"

namespace zeplara {

void Random::setSeed(uint64_t seed) { state_ = seed; }

// splitmix64: small, fast and fully specified, unlike the standard library's distributions.
uint64_t Random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::range(int first, int second) {
    // Equal bounds return without a draw, which also keeps width above zero for the modulo.
    if (first == second) return first;
    const int64_t span = static_cast<int64_t>(second) - static_cast<int64_t>(first);
    const uint64_t width = static_cast<uint64_t>(span > 0 ? span : -span);
    const int64_t offset = static_cast<int64_t>(next() % width);
    return static_cast<int>(span > 0 ? first + offset : first - offset);
}

float Random::rangeFloat(float first, float second) {
    // 53 bits fit a double exactly; dividing by 2^53 - 1 lets unit reach 1.
    const double unit = static_cast<double>(next() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(first + (second - first) * unit);
}

}  // namespace zeplara
