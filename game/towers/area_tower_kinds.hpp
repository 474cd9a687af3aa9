#pragma once
#include "game/towers/area_tower.hpp"

namespace nr {

/// Slows every monster in range: a volley every 3 s; the shots come back once the time left in
/// the cycle is below the stored "snow_time" + 1.5 (read every frame, so upgrades apply at once).
class Snow_Tower : public ComponentOf<Snow_Tower, AreaTower> {
public:
    /// A snow tower with an empty list and a spent cycle.
    Snow_Tower();
    /// The tower's button: opens its information panel.
    void Snow_Tower_Click() { Click(); }
};

/// Burns every monster in range: a volley every 2 s; the shots come back 1.5 s after it.
class Fire_Tower : public ComponentOf<Fire_Tower, AreaTower> {
public:
    /// A fire tower with an empty list and a spent cycle.
    Fire_Tower();
    /// The monsters in range, in order of entry (public for this kind).
    using AreaTower::Enemy_List;
    /// The tower's button: opens its information panel.
    void Fire_Tower_Click() { Click(); }
};

}  // namespace nr
