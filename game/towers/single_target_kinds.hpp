#pragma once
#include "game/towers/single_target_tower.hpp"

namespace nr {

// The seven shipped single-target kinds. Each differs from the others only in its row (shot, pool,
// cooldown), and each keeps its own click operation for its tower's button.

/// Fast, cheap shots (cooldown 0.5 s).
class Wood_Tower : public ComponentOf<Wood_Tower, SingleTargetTower> {
public:
    /// A wood tower with no target and a spent cooldown.
    Wood_Tower();
    /// The tower's button: opens its information panel.
    void Wood_Tower_Click() { Click(); }
};

/// Heavy shots (cooldown 1 s).
class Stone_Tower : public ComponentOf<Stone_Tower, SingleTargetTower> {
public:
    /// A stone tower with no target and a spent cooldown.
    Stone_Tower();
    /// The tower's button: opens its information panel.
    void Stone_Tower_Click() { Click(); }
};

/// Rapid shots (cooldown 0.2 s).
class Water_Tower : public ComponentOf<Water_Tower, SingleTargetTower> {
public:
    /// A water tower with no target and a spent cooldown.
    Water_Tower();
    /// The tower's button: opens its information panel.
    void Water_Tower_Click() { Click(); }
};

/// Huge, slow shots (cooldown 2 s).
class Bomb_Tower : public ComponentOf<Bomb_Tower, SingleTargetTower> {
public:
    /// A bomb tower with no target and a spent cooldown.
    Bomb_Tower();
    /// The tower's button: opens its information panel.
    void Bomb_Tower_Click() { Click(); }
};

/// Shots that transform the monster at random (cooldown: the catalogue's Speed of its kind).
class Random_Tower : public ComponentOf<Random_Tower, SingleTargetTower> {
public:
    /// A random tower with no target and a spent cooldown.
    Random_Tower();
    /// The tower's button: opens its information panel.
    void Random_Tower_Click() { Click(); }
};

/// Shots that may halve every monster on the road (cooldown: the catalogue's Speed of its kind).
class Half_Tower : public ComponentOf<Half_Tower, SingleTargetTower> {
public:
    /// A half tower with no target and a spent cooldown.
    Half_Tower();
    /// The tower's button: opens its information panel.
    void Half_Tower_Click() { Click(); }
};

/// Shots that hit for the player's money (cooldown: the catalogue's Speed of its kind).
class Money_Tower : public ComponentOf<Money_Tower, SingleTargetTower> {
public:
    /// A money tower with no target and a spent cooldown.
    Money_Tower();
    /// The tower's button: opens its information panel.
    void Money_Tower_Click() { Click(); }
};

}  // namespace nr
