#pragma once
#include <cstdint>

namespace nr {

/// A trigger layer: one bit of eight. The game names its layers and says which meet; the engine
/// knows only bits (as Box2D knows category and mask bits). A value that is not a single bit puts
/// its trigger on no layer: it meets nothing.
using LayerBits = std::uint8_t;
/// Number of layer bits.
inline constexpr int max_trigger_layers = 8;
/// Bit 0: the layer of a trigger that was given none.
inline constexpr LayerBits default_layer = 1u;
/// Every layer bit at once.
inline constexpr LayerBits every_layer = 0xFFu;

}  // namespace nr
