#pragma once
#include <cstdint>

namespace nr {

class Scene;

/// A fingerprint of what a player could see change: the frame count and game time, the numbers
/// drawn, and for every object (inactive ones without their children) its name, active flag,
/// local position and rotation, and the text of its label; objects marked as outside the game's
/// state are left out with everything below them. Two runs that agree on it frame by frame have
/// played the same game.
std::uint64_t state_hash(const Scene& scene);

}  // namespace nr
