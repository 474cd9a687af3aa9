/*
 * Carries the run-time order of one main scene over to a second one as slot keys and plain values.
 * Taking reads the towers first, then walks the scene for everything else; applying starts
 * components, sets drifters, restores towers, renumbers triggers and refills the pools last.
 * Objects made with the scene are found again by slot and generation, towers by the path of their
 * place and their name. Trigger ids from both sources meet in one map, so a single renumber call
 * covers the whole copy.
 */
#include "content/board_history.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "content/main_scene.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/hidden_1.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/tower_behaviour.hpp"
#include "game/shell/start_square.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/object_path.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"
#include "platform/trigger.hpp"

namespace nr {

namespace {

SlotKey key_of(const ObjectRef& r) { return {r.id().index, r.id().generation}; }

SceneObject* object_at(const Scene& scene, SlotKey k) { return scene.get(ObjectId{k.index, k.generation}); }

// Null when the scene has no such object or it lacks the component; callers then skip the pools,
// and no held shot is moved.
Object_Pooling* pools_of(const Scene& scene) {
    SceneObject* o = scene.find("Object_Pool");
    return o ? o->get_component<Object_Pooling>() : nullptr;
}

// The towers standing on the places of the map in play, in the order they were built.
std::vector<SceneObject*> towers_of(const Scene& scene) {
    std::vector<SceneObject*> towers;
    const SceneObject* places = main_scene_controllers(scene).ingame_manager.Current_Tower_Parents.get();
    if (!places) return towers;
    // The component check also protects the sort below, which reads the first component of each
    // tower.
    for (SceneObject* place : places->children())
        if (place->child_count() > 0 && !place->child(0)->components().empty()) towers.push_back(place->child(0));
    // Places come in map order, not build order, so the first component's creation index decides:
    // towers with indices 90 and 70 come out as 70, 90.
    std::sort(towers.begin(), towers.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->components().front()->creation_index() < b->components().front()->creation_index();
    });
    return towers;
}

// Does nothing on an object without the component, so the walk can offer it every object.
template <class Drifter>
void read_drifter(const SceneObject& o, std::vector<DrifterState>& out) {
    if (const auto* d = o.get_component<Drifter>())
        out.push_back({key_of(o.ref()), o.local_position().x, o.local_position().y, d->time, d->move_x, d->move_y});
}

template <class Drifter>
void write_drifter(SceneObject& o, const DrifterState& s) {
    if (auto* d = o.get_component<Drifter>()) {
        // Only x and y are recorded; z stays as the copy has it.
        o.set_local_position({s.x, s.y, o.local_position().z});
        d->time = s.time;
        d->move_x = s.move_x;
        d->move_y = s.move_y;
    }
}

template <class Pool>
std::vector<SlotKey> keys_of(const Pool& pool) {
    std::vector<SlotKey> keys;
    keys.reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) keys.push_back(key_of(pool[i]));
    return keys;
}

// Pushes in the recorded order, front or bottom first, so the same object is next to leave. Keys
// that find no object are dropped, which can leave the pool shorter than the recorded one.
template <class Pool>
void refill(const Scene& scene, Pool& pool, const std::vector<SlotKey>& keys) {
    pool.clear();
    for (SlotKey k : keys)
        if (SceneObject* o = object_at(scene, k)) pool.push_back(o->ref());
}

}  // namespace

BoardHistory take_board_history(const Scene& scene) {
    BoardHistory order;
    const std::vector<SceneObject*> towers = towers_of(scene);
    for (const SceneObject* tower : towers) {
        TowerOrder t{exact_path(*tower->parent()), tower->name(), {}};
        for (const auto& c : tower->components()) {
            const auto* trigger = dynamic_cast<const Trigger*>(c.get());
            // Zero ids are kept here, because the ids are handed out again by position among the
            // tower's triggers.
            if (trigger) t.ids.push_back(trigger->contact_id());
            if (const auto* behaviour = dynamic_cast<const TowerBehaviour*>(c.get())) {
                const TowerBehaviour::Carry carry = behaviour->carry();
                t.count = carry.count;
                t.second = carry.second;
                for (const ObjectRef& r : carry.targets) t.targets.push_back(key_of(r));
            }
        }
        // Pooled copies were made when the scene was built: their slots come before any tower's.
        const std::uint32_t own = tower->id().index;
        for (const SceneObject* child : tower->children()) {
            // With the tower in slot 900, a child in slot 412 is a pooled shot and is recorded,
            // while one in slot 901 belongs to the tower itself and is skipped.
            if (child->id().index >= own) continue;
            HeldShot h{key_of(child->ref()), child->name(), child->active_self(), child->local_position().x,
                       child->local_position().y, child->local_position().z, child->local_rotation(), {}, false};
            if (const auto* flight = child->get_component<bullet>(); flight && flight->enemy.get()) {
                h.target = key_of(flight->enemy);
                h.has_target = true;
            }
            t.held.push_back(std::move(h));
        }
        order.towers.push_back(std::move(t));
    }
    const std::unordered_set<const SceneObject*> is_tower(towers.begin(), towers.end());
    scene.walk([&](const SceneObject& o) {
        // Tests the whole hierarchy, so an object whose own flag is on but whose parent is off
        // counts as inactive too.
        if (!o.active_in_hierarchy())
            for (std::size_t k = 0; k < o.components().size(); ++k)
                if (o.components()[k]->started()) order.started.emplace_back(key_of(o.ref()), static_cast<std::uint32_t>(k));
        read_drifter<Start_Square>(o, order.drifters);
        read_drifter<Hidden_1>(o, order.drifters);
        // The tower's own triggers are already in its TowerOrder, matched by place rather than by
        // slot.
        if (is_tower.contains(&o)) return true;
        for (std::size_t k = 0; k < o.components().size(); ++k) {
            const auto* trigger = dynamic_cast<const Trigger*>(o.components()[k].get());
            if (trigger && trigger->contact_id() != 0)
                order.triggers.push_back({key_of(o.ref()), static_cast<std::uint32_t>(k), trigger->contact_id()});
        }
        return true;
    });
    order.next_contact_id = scene.physics().next_contact_id();
    if (const Object_Pooling* pools = pools_of(scene)) {
        order.monsters = keys_of(pools->Monster_OP);
        // Only the container named by pool_order is read; the refill must choose by the same test.
        for (std::size_t i = 0; i < tower_kind_count; ++i)
            order.shots[i] = tower_kinds[i].pool_order == ShotPoolOrder::Queue ? keys_of(pools->shot_queues[i])
                                                                               : keys_of(pools->shot_stacks[i]);
    }
    order.send_timer = main_scene_controllers(scene).ingame_manager.time;
    return order;
}

void apply_board_history(Scene& copy, const BoardHistory& order) {
    main_scene_controllers(copy).ingame_manager.time = order.send_timer;
    // Runs before the drifters are written, so the recorded values replace anything a start sets
    // on them.
    for (const auto& [key, k] : order.started)
        if (SceneObject* o = object_at(copy, key); o && k < o->components().size()) copy.start_now(*o->components()[k]);
    for (const DrifterState& d : order.drifters)
        if (SceneObject* o = object_at(copy, d.object)) {
            write_drifter<Start_Square>(*o, d);
            write_drifter<Hidden_1>(*o, d);
        }
    std::unordered_map<Trigger*, std::uint32_t> ids;
    for (const TowerOrder& t : order.towers) {
        SceneObject* place = resolve_exact_path(copy, t.place);
        // A place that is empty or holds another kind skips the whole entry, including its held
        // shots and timers.
        if (!place || place->child_count() == 0 || place->child(0)->name() != t.kind) continue;
        SceneObject& tower = *place->child(0);
        // Called in the recorded build order, oldest first; the order of these calls becomes the
        // towers' order.
        copy.renew_creation_order(tower);
        const SceneObject* pool = pools_of(copy) ? &pools_of(copy)->object() : nullptr;
        for (const HeldShot& h : t.held) {
            SceneObject* shot = object_at(copy, h.object);
            // Only a pooled copy that sleeps in the copy's pool (under the pool object or its holder).
            const SceneObject* up = shot ? shot->parent() : nullptr;
            // A missing shot leaves up null, so the first test also guards the call on shot.
            if (!up || !pool || shot->active_self() || (up != pool && up->parent() != pool)) continue;
            // The parent changes first because the recorded position and rotation are local to the
            // tower. Activation comes last, once name, place and target are set.
            shot->set_parent(&tower);
            shot->set_name(h.name);
            shot->set_local_position({h.x, h.y, h.z});
            shot->set_local_rotation(h.rotation);
            if (auto* flight = shot->get_component<bullet>())
                flight->enemy = h.has_target ? ObjectRef(object_at(copy, h.target)) : ObjectRef();
            shot->set_active(h.active);
        }
        std::size_t n = 0;
        for (const auto& c : tower.components()) {
            // n counts triggers, not components: with ids 7 and 9 and triggers at components 1 and
            // 3, component 1 gets 7 and component 3 gets 9. A trigger beyond the list gets no
            // entry.
            if (auto* trigger = dynamic_cast<Trigger*>(c.get()); trigger && n < t.ids.size()) ids[trigger] = t.ids[n++];
            if (auto* behaviour = dynamic_cast<TowerBehaviour*>(c.get())) {
                TowerBehaviour::Carry carry{t.count, t.second, {}};
                // Pushes one reference per key even when no object is found, so the list keeps its
                // length.
                for (SlotKey k : t.targets) carry.targets.push_back(ObjectRef(object_at(copy, k)));
                behaviour->take_over(carry);
            }
        }
    }
    for (const TriggerId& t : order.triggers) {
        SceneObject* o = object_at(copy, t.object);
        if (!o || t.component >= o->components().size()) continue;
        // emplace keeps an existing entry, so an id given in the tower pass wins over one matched
        // by slot.
        if (auto* trigger = dynamic_cast<Trigger*>(o->components()[t.component].get())) ids.emplace(trigger, t.id);
    }
    // Every trigger of the copy gets its id: the matched ones the real one's, the others none yet.
    std::vector<std::pair<Trigger*, std::uint32_t>> all;
    copy.walk([&](SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* trigger = dynamic_cast<Trigger*>(c.get())) {
                auto it = ids.find(trigger);
                all.emplace_back(trigger, it == ids.end() ? 0u : it->second);
            }
        return true;
    });
    // Passing the recorded counter along lets later triggers continue from it: if it stood at 12,
    // the next new trigger gets 12.
    copy.physics().renumber(all, order.next_contact_id);

    if (Object_Pooling* pools = pools_of(copy)) {
        refill(copy, pools->Monster_OP, order.monsters);
        for (std::size_t i = 0; i < tower_kind_count; ++i) {
            if (tower_kinds[i].pool_order == ShotPoolOrder::Queue)
                refill(copy, pools->shot_queues[i], order.shots[i]);
            else
                refill(copy, pools->shot_stacks[i], order.shots[i]);
        }
    }
}

}  // namespace nr
