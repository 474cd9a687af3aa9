// The pool object: Object_Pooling with its holder and the templates it copies.
#include "content/need.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/towers/bullet.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

void build_pools(SceneParts& p) {
    SceneObject& pool_object = make_root(p.scene, "Object_Pool");
    auto& pools = pool_object.add_component<Object_Pooling>();
    SceneObject& holder = pool_object.create_child("OP_Parents");
    pools.OP_Parents = holder.ref();

    pools.Monster = need(*p.templates, "Monster").ref();
    for (std::size_t i = 0; i < tower_kind_count; ++i) pools.shot_templates[i] = need(*p.templates, tower_kinds[i].shot).ref();
    p.pools = &pools;

    // Flying shots find their way back to these pools (beams and strikes are taken back by their towers).
    for (const TowerKindRow& kind : tower_kinds)
        if (auto* flight = need(*p.templates, kind.shot).get_component<bullet>()) flight->pools = &pools;
}

}  // namespace nr
