#include "game/towers/single_target_kinds.hpp"

namespace nr {

namespace {

// The first four cool down by fixed values (equal to their catalogue Speed, which no upgrade
// changes); the last three read their catalogue entry at every shot, so upgrades apply at once.
// The fixed value of those three is only a fallback for a catalogue that is not built.
constexpr Single_Target_Kind wood{"Wood_Shot", &Object_Pooling::Wood_Shot_OP, -1, 0.5f, Sfx::Shot_Arrow};
constexpr Single_Target_Kind stone{"Stone_Shot", &Object_Pooling::Stone_Shot_OP, -1, 1.0f, Sfx::Shot_Arrow};
constexpr Single_Target_Kind water{"Water_Shot", &Object_Pooling::Water_Shot_OP, -1, 0.2f, Sfx::Shot_Frost};
constexpr Single_Target_Kind bomb{"Bomb_Shot", &Object_Pooling::Bomb_Shot_OP, -1, 2.0f, Sfx::Shot_Bomb};
constexpr Single_Target_Kind random_kind{"Random_Shot", &Object_Pooling::Random_Shot_OP, 8, 4.0f, Sfx::Shot_Magic};
constexpr Single_Target_Kind half{"Half_Shot", &Object_Pooling::Half_Shot_OP, 9, 3.0f, Sfx::Shot_Magic};
constexpr Single_Target_Kind money{"Money_Shot", &Object_Pooling::Money_Shot_OP, 10, 1.0f, Sfx::Shot_Magic};

}  // namespace

Wood_Tower::Wood_Tower() : ComponentOf(wood) {}
Stone_Tower::Stone_Tower() : ComponentOf(stone) {}
Water_Tower::Water_Tower() : ComponentOf(water) {}
Bomb_Tower::Bomb_Tower() : ComponentOf(bomb) {}
Random_Tower::Random_Tower() : ComponentOf(random_kind) {}
Half_Tower::Half_Tower() : ComponentOf(half) {}
Money_Tower::Money_Tower() : ComponentOf(money) {}

}  // namespace nr
