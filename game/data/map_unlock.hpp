#pragma once
#include "game/data/tower_kinds.hpp"

namespace nr {

/// What a map offers: the kind that reaching `level` on it unlocks for good, or nothing.
struct MapUnlock {
    /// The offered kind; TowerKind::Count when the map offers none.
    TowerKind kind = TowerKind::Count;
    /// The level whose reaching (exactly) makes the offer.
    int level = 0;

    /// Whether the map offers a kind at all.
    constexpr bool offers() const { return kind != TowerKind::Count; }
};

}  // namespace nr
