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
    void reseed(std::uint32_t seed) {
        engine_.seed(seed);
        draws_ = 0;
    }
    /// Numbers drawn from the engine so far: a cheap fingerprint of its state.
    std::uint64_t draws() const { return draws_; }

private:
    std::uint32_t next() {
        ++draws_;
        return engine_();
    }
    std::mt19937 engine_;
    std::uint64_t draws_ = 0;
};

}  // namespace nr
