#pragma once
// What the match benchmarks share: the real scene with a stored match, and a road kept full of
// monsters so that every timed frame carries the same load.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/assets.hpp"
#include "content/autoplay_bot.hpp"
#include "content/main_scene.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/shot_pools.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/settings.hpp"
#include "platform/vec.hpp"
#include "support/scene_holder.hpp"

namespace nr::bench {

using test::SceneHolder;

/// The one object whose path ends with `suffix`; throws when there is none or more than one.
inline SceneObject& find_one(SceneHolder& scene, const std::string& suffix) {
    auto found = scene.find_all_by_suffix(suffix);
    if (found.size() != 1) throw std::runtime_error("expected one object at " + suffix + ", found " + std::to_string(found.size()));
    return *found.front();
}

/// Presses the button at `suffix` as a player would; throws when it cannot be pressed.
inline void press(SceneHolder& scene, const std::string& suffix) {
    if (!scene.press(find_one(scene, suffix))) throw std::runtime_error("cannot press " + suffix);
}

/// A stored match on map 0 at `level`, with life to spare so no wave ends in a defeat.
inline void store_match(Settings& s, int level, int money) {
    s.set_int(keys::load, 1);
    s.set_int(keys::gamelevel, 0);
    s.set_int(keys::current_level, level);
    s.set_int(keys::life, 1'000'000'000);
    s.set_int(keys::money, money);
    s.set_int(keys::unrock_count, 0);
}

/// Builds the main scene from the build's assets and runs its first frame (pools filled).
inline void build_and_start(SceneHolder& scene, Runner& runner) {
    build_main_scene(scene, Assets{NR_ASSETS_DIR});
    runner.frame(1.0f / 60.0f);
}

/// Gives map 0 `total` places: the map's own, then copies of its first open place on a grid
/// over the road's area (towers only need a place to stand on; overlaps do not matter).
inline void grow_places(SceneHolder& scene, int total) {
    SceneObject& places = find_one(scene, "Easy0_Tower");
    SceneObject* open = nullptr;
    for (SceneObject* p : places.children())
        if (p->name().empty()) open = p;
    if (!open) throw std::runtime_error("map 0 has no open place to copy");
    const int own = places.child_count();
    for (int i = own; i < total; ++i) {
        SceneObject& copy = scene.instantiate(*open, Vec3{});
        copy.set_parent(&places);
        const int n = i - own;
        copy.set_local_position(Vec3{-455.0f + 130.0f * static_cast<float>(n % 8),
                                     660.0f - 130.0f * static_cast<float>((n / 8) % 8), 0.0f});
    }
}

/// Tower keys for `count` towers, kind i % 11 on place i: all eleven kinds, mixed along the road.
inline void store_mixed_towers(Settings& s, int count) {
    for (int i = 0; i < count; ++i)
        s.set_int(keys::tower(i, keys::tower_names[static_cast<std::size_t>(i % 11)]), i);
}

/// Stores a match well under way on map 0: every "R" and "N" place bought and a tower on every
/// place that can hold one (kind i % 11 on place i). Returns the number of towers.
inline int store_developed_match(SceneHolder& scene, Settings& s) {
    SceneObject& places = find_one(scene, "Easy0_Tower");
    int bought = 0, towers = 0;
    for (int i = 0; i < places.child_count(); ++i) {
        const std::string& n = places.child(i)->name();
        if (n == "X") continue;
        if (n == "R" || n == "N") s.set_int(keys::place(++bought), i);
        s.set_int(keys::tower(i, keys::tower_names[static_cast<std::size_t>(i % 11)]), i);
        ++towers;
    }
    s.set_int(keys::unrock_count, bought);
    return towers;
}

/// A developed match at `level` (store_developed_match, 400 money) loaded through Load_Btn and one
/// frame played: the board the forecast benchmarks copy.
struct LoadedDevelopedMatch {
    // The match is stored before the scene is made, as a game starting on that store would see it.
    explicit LoadedDevelopedMatch(int level)
        : stored((store_match(settings, level, 400), true)), scene(settings, 7), runner(scene.runner) {
        build_and_start(scene, runner);
        towers = store_developed_match(scene, settings);
        press(scene, "Load_Btn");
        runner.frame(1.0f / 60.0f);
    }
    MemorySettings settings;
    bool stored;
    SceneHolder scene;
    Runner& runner;
    int towers = 0;
};

/// Lets `bot` start its new game on map 0, then turns that match into one at `level` with a
/// developed map (store_developed_match), `money` and life to spare, restored the way Load_Btn
/// restores a match. The bot presses Start_Btn in its next before_frame().
inline void start_bot_match(SceneHolder& scene, Runner& runner, AutoplayBot& bot, int level, int money, float dt) {
    while (scene.services.frame() < 2) {
        bot.before_frame();
        runner.frame(dt);
    }
    Settings& s = scene.services.settings();
    store_match(s, level, money);
    store_developed_match(scene, s);
    main_scene_controllers(scene).ingame_manager.GameStart();
}

/// The walk of map 0's monsters: from the start point through every waypoint.
inline std::vector<Vec3> road_path(const Ingame_Manager& im) {
    std::vector<Vec3> path;
    if (!im.Start_Transfrom.empty()) path.push_back(im.Start_Transfrom[0]);
    path.insert(path.end(), im.BP_Transfrom.begin(), im.BP_Transfrom.end());
    return path;
}

/// Puts monster `m` at `fraction` of the road's length, walking on to the end of its segment.
inline void place_on_road(const Ingame_Manager& im, const std::vector<Vec3>& path, SceneObject& m, float fraction) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) length += distance(path[i - 1], path[i]);
    float d = fraction * length;
    std::size_t seg = 1;
    while (seg + 1 < path.size() && d > distance(path[seg - 1], path[seg])) {
        d -= distance(path[seg - 1], path[seg]);
        ++seg;
    }
    m.set_local_position(move_towards(path[seg - 1], path[seg], d));
    // The waypoint it walks to is the end of its segment.
    if (auto* unit = m.get_component<Monster>())
        unit->current_BP = static_cast<int>(seg) - (im.Start_Transfrom.empty() ? 0 : 1);
}

/// Sends monsters of the running wave through the game's own send until `n` are on the road (or
/// the pool is empty), then spreads them evenly over the first 85% of the road, walking on.
inline void fill_road(Ingame_Manager& im, int n) {
    while (static_cast<int>(im.Monster_List.size()) < n) {
        const std::size_t before = im.Monster_List.size();
        im.Summon_Monster();
        if (im.Monster_List.size() == before) break;
    }
    const std::vector<Vec3> path = road_path(im);
    const int count = static_cast<int>(im.Monster_List.size());
    for (int j = 0; j < count; ++j)
        if (SceneObject* m = im.Monster_List[static_cast<std::size_t>(j)].get())
            place_on_road(im, path, *m, 0.85f * (static_cast<float>(j) + 0.5f) / static_cast<float>(count));
}

/// Sends monsters until `n` are on the road again, the new ones spread over the first 85% of the
/// road (the others walk on where they are). Returns the number sent.
inline int top_up_road(Ingame_Manager& im, int n) {
    const std::size_t first = im.Monster_List.size();
    while (static_cast<int>(im.Monster_List.size()) < n) {
        const std::size_t before = im.Monster_List.size();
        im.Summon_Monster();
        if (im.Monster_List.size() == before) break;
    }
    const std::size_t sent = im.Monster_List.size() - first;
    if (sent == 0) return 0;
    const std::vector<Vec3> path = road_path(im);
    for (std::size_t j = first; j < im.Monster_List.size(); ++j)
        if (SceneObject* m = im.Monster_List[j].get())
            place_on_road(im, path, *m, 0.85f * std::fmod(0.618034f * static_cast<float>(j + 1), 1.0f));
    return static_cast<int>(sent);
}

/// Starts the wave of the current level anew with `n` monsters on the road: the road is cleared
/// the way a restart clears it, the wave is started, and the road is filled and spread.
inline void rearm_wave(Ingame_Manager& im, int n) {
    im.Clear_Road();
    im.Click_Start();
    fill_road(im, n);
}

/// Fires every shot left in the flying kinds' pools (all but beams and strikes) from towers of
/// its kind at the monsters on the road, the way a tower fires (under the tower, at its place,
/// active, aimed): the pools drawn down to nothing. Returns the shots fired.
inline int draw_pools_dry(SceneHolder& scene, Ingame_Manager& im) {
    Object_Pooling& pools = *im.OP_Parents;
    if (im.Monster_List.empty()) return 0;
    std::vector<SceneObject*> towers;
    int fired = 0, target = 0;
    for (std::size_t k = 0; k < keys::tower_names.size(); ++k) {
        const std::string_view shot = keys::shot_names[k];
        if (shot == "Laser_Shot" || shot == "Lightning_Shot") continue;
        towers.clear();
        for (SceneObject* place : find_one(scene, "Easy0_Tower").children())
            if (SceneObject* t = place->child(0); t && t->name() == keys::tower_names[k]) towers.push_back(t);
        if (towers.empty()) continue;
        for (int n = 0;; ++n) {
            SceneObject* s = nullptr;
            if (shot == "Snow_Shot") s = Object_Pooling::take(pools.Snow_Shot_OP).get();
            else if (shot == "Fire_Shot") s = Object_Pooling::take(pools.Fire_Shot_OP).get();
            else if (auto* pool = single_target_pool(pools, shot)) s = Object_Pooling::take(*pool).get();
            if (!s) break;
            s->set_parent(towers[static_cast<std::size_t>(n) % towers.size()]);
            s->set_local_position(Vec3{});
            s->set_active(true);
            const ObjectRef aim = im.Monster_List[static_cast<std::size_t>(target++) % im.Monster_List.size()];
            if (auto* b = s->get_component<bullet>()) b->enemy = aim;
            s->set_name(std::string(shot));
            ++fired;
        }
    }
    return fired;
}

/// Shots of every kind out of their pools (in flight, beams and strikes lying on the road).
inline int shots_out(const Object_Pooling& p) {
    const int pooled = static_cast<int>(p.Wood_Shot_OP.size() + p.Stone_Shot_OP.size() + p.Snow_Shot_OP.size() +
                                        p.Water_Shot_OP.size() + p.Fire_Shot_OP.size() + p.Laser_Shot_OP.size() +
                                        p.Bomb_Shot_OP.size() + p.Lightning_Shot_OP.size() + p.Random_Shot_OP.size() +
                                        p.Half_Shot_OP.size() + p.Money_Shot_OP.size());
    return 8 * Object_Pooling::shot_copies + 3 * Object_Pooling::big_shot_copies - pooled;
}

}  // namespace nr::bench
