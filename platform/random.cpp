#include "platform/random.hpp"

#include <cmath>

namespace nr {

int Random::range(int lo, int hi_exclusive) {
    if (hi_exclusive <= lo) return lo;
    // Our own mapping instead of std::uniform_int_distribution, whose output differs between
    // standard libraries: a seed must replay the same game everywhere.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi_exclusive) - lo);
    std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t v;
    do {
        v = next();
    } while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(v % span));
}

float Random::range(float lo, float hi_inclusive) {
    if (!(hi_inclusive > lo)) return lo;
    // 24 random bits over [0, 2^24] so both ends can come out.
    std::uint32_t v = next() % ((1u << 24) + 1);
    float t = static_cast<float>(v) / static_cast<float>(1u << 24);
    float r = lo + (hi_inclusive - lo) * t;
    return std::fmin(std::fmax(r, lo), hi_inclusive);
}

}  // namespace nr
