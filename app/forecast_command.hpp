#pragma once
#include <cstdint>
#include <iosfwd>

#include "content/assets.hpp"

namespace nr {

class Settings;

/// `nineroads --headless --forecast [--runs R] --data-dir D`: plays the next wave of the match
/// saved in `store` on `runs` copies (the first with a random engine started from `seed`, the
/// others with fresh seeds) and prints one line, "forecast level L runs R life_lost min A median
/// B max C defeats K". Reads the store only. Returns the exit code (2, with a message on `err`,
/// when no match is saved).
int run_forecast(const Settings& store, const Assets& assets, std::uint32_t seed, int runs, std::ostream& out,
                 std::ostream& err);

}  // namespace nr
