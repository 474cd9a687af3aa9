#pragma once
// The trigger layers the engine tests use, one bit each, named as a game names its own.
#include "platform/trigger.hpp"

namespace nr::test {

struct Layer {
    static constexpr LayerBits Default = default_layer;
    static constexpr LayerBits Monster = 1u << 1;
    static constexpr LayerBits TowerRange = 1u << 2;
    static constexpr LayerBits Shot = 1u << 3;
    static constexpr LayerBits RoadEnd = 1u << 4;
    static constexpr LayerBits Beam = 1u << 5;
    static constexpr LayerBits Strike = 1u << 6;
    static constexpr LayerBits UserA = 1u << 7;  // the last bit
};

}  // namespace nr::test
