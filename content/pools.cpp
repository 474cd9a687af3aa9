// The pool object: Object_Pooling with its holder and the templates it copies.
#include "content/need.hpp"
#include "content/scene_parts.hpp"
#include "content/tower_kinds.hpp"
#include "game/towers/bullet.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/scene.hpp"

namespace nr {

void build_pools(SceneParts& p) {
    SceneObject& pool_object = p.scene.create("Object_Pool");
    auto& pools = pool_object.add_component<Object_Pooling>();
    SceneObject& holder = p.scene.create("OP_Parents", &pool_object);
    pools.OP_Parents = holder.ref();

    auto tmpl = [&](const char* name) -> ObjectRef { return p.templates->find(name); };
    pools.Monster = tmpl("Monster");
    pools.Wood_Shot = tmpl("Wood_Shot");
    pools.Stone_Shot = tmpl("Stone_Shot");
    pools.Snow_Shot = tmpl("Snow_Shot");
    pools.Water_Shot = tmpl("Water_Shot");
    pools.Fire_Shot = tmpl("Fire_Shot");
    pools.Laser_Shot = tmpl("Laser_Shot");
    pools.Bomb_Shot = tmpl("Bomb_Shot");
    pools.Lightning_Shot = tmpl("Lightning_Shot");
    pools.Random_Shot = tmpl("Random_Shot");
    pools.Half_Shot = tmpl("Half_Shot");
    pools.Money_Shot = tmpl("Money_Shot");
    p.pools = &pools;

    // Flying shots find their way back to these pools (beams and strikes are taken back by their towers).
    for (const TowerKindLook& kind : tower_kinds)
        if (auto* flight = need(*p.templates, kind.shot).get_component<bullet>()) flight->pools = &pools;
}

}  // namespace nr
