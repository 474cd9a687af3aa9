#pragma once
#include "platform/layer_bits.hpp"

namespace nr::trigger_layer {

// [SECTION] The game's trigger layers, one bit each (bit 0 is the engine's default layer).
/// A walking monster's body.
inline constexpr LayerBits monster = 1u << 1;
/// A tower's range.
inline constexpr LayerBits tower_range = 1u << 2;
/// A flying, riding or burning shot.
inline constexpr LayerBits shot = 1u << 3;
/// The road's end marker "BB".
inline constexpr LayerBits road_end = 1u << 4;
/// A laser tower's beam on the road.
inline constexpr LayerBits beam = 1u << 5;
/// A lightning tower's strike on the road.
inline constexpr LayerBits strike = 1u << 6;

// [SECTION] Which layers meet
/// Monsters meet everything that hurts or ends them; nothing else meets at all.
inline constexpr LayerBits monster_meets = tower_range | shot | road_end | beam | strike;

}  // namespace nr::trigger_layer
