#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "game/data/sound_effects.hpp"

namespace nr {

// [SECTION] The tower kinds: one row a kind, in catalogue order. Every per-kind array of the game
// is sized by TowerKind::Count, so a row added here without its parts is a build error.

/// The kinds in catalogue order; the order is stored (tower keys, upgrade keys) and fixed.
enum class TowerKind : int {
    Wood,
    Stone,
    Snow,
    Water,
    Fire,
    Laser,
    Bomb,
    Lightning,
    Random,
    Half,
    Money,
#ifdef NR_TWELFTH_KIND_FOR_TESTS
    Test,  // only in the test build that checks a kind can be added by one row
#endif
    Count
};

/// Number of tower kinds.
inline constexpr std::size_t tower_kind_count = static_cast<std::size_t>(TowerKind::Count);

/// The row index of a kind.
constexpr std::size_t index_of(TowerKind k) { return static_cast<std::size_t>(k); }
/// The kind of row index i (i < tower_kind_count).
constexpr TowerKind kind_at(std::size_t i) { return static_cast<TowerKind>(i); }

/// How a kind's towers act; each is one behaviour component family in game/towers.
enum class KindBehaviour {
    SingleTarget,  // one shot at the first monster in range
    SlowArea,      // a shot on every monster in range that slows it
    BurnArea,      // a shot on every monster in range that burns while it touches
    Beam,          // a beam along a road piece
    Strike,        // strikes on monsters on the road
};

/// Which value of the catalogue one upgrade raises.
enum class UpgradeStat {
    Power,     // an int added to the base power
    Speed,     // a float taken off the base speed (seconds between shots)
    SlowTime,  // a float added to the snow slow's time; not part of the catalogue
};

/// What the power line of the information and stat panels shows for a kind.
enum class PowerLine {
    Power,        // "Power : " and the power
    Percent,      // "Half : " and the power as a percentage
    SlowTime,     // "Time : " and the snow slow's seconds
    PlayerMoney,  // "Power : " and the player's money in a match (its shots hit for it); the power elsewhere
};

/// The pool a kind's shots come from: queue (oldest first) or stack (newest first).
enum class ShotPoolOrder { Queue, Stack };

/// Shot copies a kind's pool makes at start-up; the snow, water and fire pools make the big number.
inline constexpr int shot_pool_copies = 100;
inline constexpr int big_shot_pool_copies = 200;

/// One tower kind: what it costs, hits for, how it looks and sounds, how it is upgraded and
/// unlocked.
struct TowerKindRow {
    /// Stable short key of the kind ("wood"): names its sound and text entries.
    std::string_view key;
    /// Catalogue name and matching key ("Wood Tower"): names buttons, towers and stored keys.
    std::string_view name;
    /// Short caption on buttons ("Wood").
    std::string_view caption;
    /// Name of its shot objects ("Wood_Shot").
    std::string_view shot;
    /// Name of its template object ("wood_Tower").
    std::string_view template_name;
    /// Picture path of the tower and of its shot.
    std::string_view picture, shot_picture;
    /// Building price.
    int price;
    /// Base power (damage of one hit; the half tower's is a percentage).
    int power;
    /// Base speed: seconds between shots as the panels show it.
    float speed;
    /// The stored key one upgrade raises ("wood_power").
    std::string_view upgrade_key;
    /// What that key raises, and by how much one upgrade does (int step for Power, float otherwise).
    UpgradeStat upgrade_stat;
    int upgrade_int_step;
    float upgrade_float_step;
    /// Upgrades a kind takes at most.
    int upgrade_cap;
    /// Usable from the first start; otherwise a map's unlock opens it.
    bool open_from_start;
    /// Stored key that is 1 once the kind is unlocked ("snow_rock"); empty when open from start.
    std::string_view unlock_key;
    /// Its towers' behaviour.
    KindBehaviour behaviour;
    /// Radius of its range trigger in canvas units; 0 for the beam and strike towers.
    float range;
    /// Its shot pool: order and number of copies made at start-up.
    ShotPoolOrder pool_order;
    int pool_copies;
    /// Selling pays price / sell_divisor.
    int sell_divisor;
    /// What its panels' power line shows.
    PowerLine power_line;
    /// The sound of its shots (one a volley, beam or strike).
    Sfx shot_sound;
};

/// The catalogue. Ranges give each kind a role: bomb outranges everything (artillery), stone and
/// the three special shooters reach far, wood and water are mid-range rapid fire, snow and fire are
/// short-range area towers that want to sit right on the road.
inline constexpr std::array<TowerKindRow, tower_kind_count> tower_kinds{{
    // key, name, caption, shot, template, picture, shot picture,
    // price, power, speed, upgrade key, stat, int step, float step, cap, open, unlock key,
    // behaviour, range, pool order, copies, sell divisor, power line, shot sound
    {"wood", "Wood Tower", "Wood", "Wood_Shot", "wood_Tower", "Image/Tower/Wood", "Image/Shot/Wood",
     100, 60, 0.5f, "wood_power", UpgradeStat::Power, 20, 0.0f, 3, true, "",
     KindBehaviour::SingleTarget, 260.0f, ShotPoolOrder::Stack, shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Arrow},
    {"stone", "Stone Tower", "Stone", "Stone_Shot", "stone_Tower", "Image/Tower/Stone", "Image/Shot/Stone",
     350, 350, 1.0f, "stone_power", UpgradeStat::Power, 50, 0.0f, 3, true, "",
     KindBehaviour::SingleTarget, 300.0f, ShotPoolOrder::Stack, shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Arrow},
    {"snow", "Snow Tower", "Snow", "Snow_Shot", "snow_Tower", "Image/Tower/Snow", "Image/Shot/Snow",
     1000, 0, 3.0f, "snow_time", UpgradeStat::SlowTime, 0, 0.2f, 3, false, "snow_rock",
     KindBehaviour::SlowArea, 240.0f, ShotPoolOrder::Queue, big_shot_pool_copies, 2, PowerLine::SlowTime, Sfx::Shot_Frost},
    {"water", "Water Tower", "Water", "Water_Shot", "water_Tower", "Image/Tower/Water", "Image/Shot/Water",
     2000, 350, 0.2f, "water_power", UpgradeStat::Power, 40, 0.0f, 3, false, "water_rock",
     KindBehaviour::SingleTarget, 280.0f, ShotPoolOrder::Stack, big_shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Frost},
    {"fire", "Fire Tower", "Fire", "Fire_Shot", "fire_Tower", "Image/Tower/Fire", "Image/Shot/Fire",
     5000, 20, 2.0f, "fire_power", UpgradeStat::Power, 3, 0.0f, 3, false, "fire_rock",
     KindBehaviour::BurnArea, 220.0f, ShotPoolOrder::Queue, big_shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Fire},
    {"laser", "Laser Tower", "Laser", "Laser_Shot", "laser_Tower", "Image/Tower/Laser", "Image/Shot/Laser",
     6000, 100, 0.0f, "laser_power", UpgradeStat::Power, 10, 0.0f, 3, false, "laser_rock",
     KindBehaviour::Beam, 0.0f, ShotPoolOrder::Queue, shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Beam},
    {"bomb", "Bomb Tower", "Bomb", "Bomb_Shot", "bomb_Tower", "Image/Tower/Bomb", "Image/Shot/Bomb",
     7000, 10000, 2.0f, "bomb_power", UpgradeStat::Power, 1500, 0.0f, 3, false, "bomb_rock",
     KindBehaviour::SingleTarget, 340.0f, ShotPoolOrder::Stack, shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Bomb},
    {"lightning", "Lightning Tower", "Lightning", "Lightning_Shot", "lightning_Tower", "Image/Tower/Lightning",
     "Image/Shot/Lightning",
     9000, 5000, 1.75f, "lightning_power", UpgradeStat::Power, 700, 0.0f, 3, false, "lightning_rock",
     KindBehaviour::Strike, 0.0f, ShotPoolOrder::Stack, shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Beam},
    {"random", "Random Tower", "Random", "Random_Shot", "random_Tower", "Image/Tower/Random", "Image/Shot/Random",
     15000, 0, 4.0f, "random_speed", UpgradeStat::Speed, 0, 0.5f, 3, false, "random_rock",
     KindBehaviour::SingleTarget, 300.0f, ShotPoolOrder::Stack, shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Magic},
    {"half", "Half Tower", "Half", "Half_Shot", "half_Tower", "Image/Tower/Half", "Image/Shot/Half",
     35000, 10, 3.0f, "half_speed", UpgradeStat::Speed, 0, 0.3f, 3, false, "half_rock",
     KindBehaviour::SingleTarget, 300.0f, ShotPoolOrder::Stack, shot_pool_copies, 2, PowerLine::Percent, Sfx::Shot_Magic},
    {"money", "Money Tower", "Money", "Money_Shot", "money_Tower", "Image/Tower/Money", "Image/Shot/Money",
     70000, 0, 1.0f, "money_speed", UpgradeStat::Speed, 0, 0.2f, 3, false, "money_rock",
     KindBehaviour::SingleTarget, 280.0f, ShotPoolOrder::Stack, shot_pool_copies, 10, PowerLine::PlayerMoney, Sfx::Shot_Magic},
#ifdef NR_TWELFTH_KIND_FOR_TESTS
    // A plain shooter that reuses the wood tower's pictures; open from the start.
    {"test", "Test Tower", "Test", "Test_Shot", "test_Tower", "Image/Tower/Wood", "Image/Shot/Wood",
     120, 75, 0.6f, "test_power", UpgradeStat::Power, 25, 0.0f, 3, true, "",
     KindBehaviour::SingleTarget, 260.0f, ShotPoolOrder::Stack, shot_pool_copies, 2, PowerLine::Power, Sfx::Shot_Arrow},
#endif
}};

/// The row of a kind.
constexpr const TowerKindRow& row_of(TowerKind k) { return tower_kinds[index_of(k)]; }

/// Number of kinds that are open from the start (the rest wait for a map's unlock).
inline constexpr std::size_t open_kind_count = [] {
    std::size_t n = 0;
    for (const TowerKindRow& r : tower_kinds) n += r.open_from_start ? 1 : 0;
    return n;
}();

/// The kind named `name` ("Wood Tower"), or TowerKind::Count for a name that is none.
constexpr TowerKind kind_named(std::string_view name) {
    for (std::size_t i = 0; i < tower_kind_count; ++i)
        if (tower_kinds[i].name == name) return kind_at(i);
    return TowerKind::Count;
}

/// The kind whose short key is `key` ("snow"), or TowerKind::Count.
constexpr TowerKind kind_keyed(std::string_view key) {
    for (std::size_t i = 0; i < tower_kind_count; ++i)
        if (tower_kinds[i].key == key) return kind_at(i);
    return TowerKind::Count;
}

/// The kind whose shots are named `shot` ("Wood_Shot"), or TowerKind::Count.
constexpr TowerKind kind_of_shot(std::string_view shot) {
    for (std::size_t i = 0; i < tower_kind_count; ++i)
        if (tower_kinds[i].shot == shot) return kind_at(i);
    return TowerKind::Count;
}

// The table's own rules, checked at compile time.
static_assert(index_of(TowerKind::Money) == 10, "the eleven shipped kinds keep their catalogue indices");
static_assert([] {
    for (std::size_t i = 0; i < tower_kind_count; ++i) {
        const TowerKindRow& r = tower_kinds[i];
        if (r.key.empty() || r.name.empty() || r.shot.empty() || r.sell_divisor <= 0 || r.pool_copies < 0)
            return false;
        if (r.open_from_start != r.unlock_key.empty()) return false;  // exactly the locked kinds have a key
        for (std::size_t j = 0; j < i; ++j)
            if (tower_kinds[j].key == r.key || tower_kinds[j].name == r.name || tower_kinds[j].shot == r.shot)
                return false;
    }
    return true;
}(), "every kind has a key, a name and a shot of its own, and an unlock key exactly when it starts locked");

}  // namespace nr
