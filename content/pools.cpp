// The pool object: Object_Pooling with its holder and the templates it copies.
#include "content/scene_parts.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/scene.hpp"

namespace nr {

void build_pools(SceneParts& p) {
    SceneObject& pool_object = p.scene.create("Object_Pool");
    auto& pools = pool_object.add_component<Object_Pooling>();
    SceneObject& holder = p.scene.create("OP_Parents", &pool_object);
    pools.OP_Parents = holder.ref();

    pools.Monster = p.templates->find("Monster");
    for (std::size_t i = 0; i < tower_kind_count; ++i)
        pools.Shot_Templates[i] = p.templates->find(std::string(tower_kinds[i].shot));
    p.pools = &pools;
}

}  // namespace nr
