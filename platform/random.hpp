#pragma once
#include <cstdint>
#include <random>

namespace nr {

/// The scene's seeded random numbers; one engine per scene so that a seed replays a run.
class Random {
public:
    /// An engine started from `seed`.
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    /// Whole number from lo up to but not including hi; lo when hi <= lo.
    int range(int lo, int hi_exclusive);
    /// Float from lo to hi, both ends included; lo when hi <= lo.
    float range(float lo, float hi_inclusive);
    /// Restarts the engine from `seed`.
    void reseed(std::uint32_t seed) { engine_.seed(seed); }

private:
    std::mt19937 engine_;
};

}  // namespace nr
