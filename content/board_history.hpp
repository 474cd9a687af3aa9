#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/tower_kinds.hpp"

namespace nr {

class Scene;

// [SECTION] The order a match's history left behind

/// A slot of the scene by index and generation. Objects made while a main scene is built and
/// first woken (the pools, the maps, the screens) sit in the same slots in every main scene; an
/// object that was removed and replaced has another generation and matches nothing.
struct SlotKey {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const SlotKey&, const SlotKey&) = default;
};

/// The contact id of one trigger component of a scene object.
struct TriggerId {
    SlotKey object;
    /// The trigger's index among its object's components.
    std::uint32_t component = 0;
    /// Its contact id (never 0: only triggers that were registered are listed).
    std::uint32_t id = 0;
};

/// A pooled shot a tower holds as its child between two waves (an area tower's shots until it
/// takes them back, a shot still in flight).
struct HeldShot {
    SlotKey object;
    /// Its name (a pooled shot keeps the name of its kind).
    std::string name;
    /// Its own active flag.
    bool active = false;
    /// Its local position and rotation under the tower.
    float x = 0.0f, y = 0.0f, z = 0.0f, rotation = 0.0f;
    /// Its target, when it flies to one.
    SlotKey target;
    /// Whether it has a target.
    bool has_target = false;
};

/// A tower of the board: where it stands, and the contact ids of its own triggers.
struct TowerOrder {
    /// Exact path of its place.
    std::string place;
    /// Its kind's name (the tower's object name).
    std::string kind;
    /// Contact id of each trigger on the tower object, by component order (0: never registered).
    std::vector<std::uint32_t> ids;
    /// Its behaviour's timers and targets as they stand.
    float count = 0.0f, second = 0.0f;
    /// Its target or the monsters it counts in range.
    std::vector<SlotKey> targets;
    /// The pooled shots it holds, in child order.
    std::vector<HeldShot> held;
};

/// A screen drifter (the menu's clouds and bats) as it stands: they draw from the scene's random
/// numbers, so their timers and places decide when the match's numbers are drawn.
struct DrifterState {
    SlotKey object;
    /// Its local position.
    float x = 0.0f, y = 0.0f;
    /// Seconds to its next change of direction.
    float time = 0.0f;
    /// Its step per frame.
    int move_x = 0, move_y = 0;
};

/// What a match's earlier waves left behind that the store does not hold, and a copy built from
/// the stored match so lacks: the order in which the towers were built (they take their frames,
/// and so their shots, in that order), the order in which triggers first met the physics world
/// (contact events are delivered in it), the order of every pool, the timer of the next send
/// and the drifters. Plain values only, so a worker thread may own it.
struct BoardHistory {
    /// The towers in the order they were built.
    std::vector<TowerOrder> towers;
    /// Every other trigger that was ever registered.
    std::vector<TriggerId> triggers;
    /// The id the next new trigger gets.
    std::uint32_t next_contact_id = 1;
    /// The monster pool, front first.
    std::vector<SlotKey> monsters;
    /// Each kind's shot pool (its queue front first, or its stack bottom first).
    std::array<std::vector<SlotKey>, tower_kind_count> shots;
    /// Seconds left of the last send interval: the first send of the next wave waits them out.
    float send_timer = 0.0f;
    /// Every drifter.
    std::vector<DrifterState> drifters;
    /// The components of inactive objects that were started (pooled copies that were used and
    /// put back): a copy taken out again in the middle of a frame gets its first update in that
    /// frame only when it was started before.
    std::vector<std::pair<SlotKey, std::uint32_t>> started;
};

/// Reads the order of the match in `scene` (a main scene), between frames.
BoardHistory take_board_history(const Scene& scene);

/// Puts the order into `copy`, a main scene built from the same assets that has just entered
/// the same stored match: its towers take their frames in the same order, its triggers get the
/// same contact ids, its pools the same order, its send timer and drifters the same state. What cannot be matched (an object the copy does
/// not have) is left as the copy has it. Between frames.
void apply_board_history(Scene& copy, const BoardHistory& history);

}  // namespace nr
