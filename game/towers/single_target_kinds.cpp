#include "game/towers/single_target_kinds.hpp"

namespace nr {

// Each kind's shot, pool and cooldown come from its row of the kind table.
Wood_Tower::Wood_Tower() : ComponentOf(TowerKind::Wood) {}
Stone_Tower::Stone_Tower() : ComponentOf(TowerKind::Stone) {}
Water_Tower::Water_Tower() : ComponentOf(TowerKind::Water) {}
Bomb_Tower::Bomb_Tower() : ComponentOf(TowerKind::Bomb) {}
Random_Tower::Random_Tower() : ComponentOf(TowerKind::Random) {}
Half_Tower::Half_Tower() : ComponentOf(TowerKind::Half) {}
Money_Tower::Money_Tower() : ComponentOf(TowerKind::Money) {}

}  // namespace nr
