// soak: the autoplay bot plays many waves on each map; after every wave the pools are counted.
// The 100 monsters and 1,400 shots made at start-up must each be in exactly one place: in their
// pool container (and inactive) or in use (a monster on the road; a shot under the tower that
// fired it; a beam or strike on a road piece, held by its tower). A bot that gives up is followed
// by a new one on the same scene, which starts a new game, until the waves are played.
// Usage: soak [--waves N] [--maps 0,4,8] [--seed S]. Exit 1 names the map, the wave and the fault.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/trigger_layers.hpp"
#include "content/assets.hpp"
#include "content/autoplay_bot.hpp"
#include "content/main_scene.hpp"
#include "content/map_file.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/towers/area_tower.hpp"
#include "game/towers/laser_tower.hpp"
#include "game/towers/lightning_tower.hpp"
#include "game/towers/single_target_tower.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "support/scene_holder.hpp"
#include "platform/trigger.hpp"

namespace {

using namespace nr;

// Each step advances the game by a fixed sixtieth of a second, however long the machine takes to
// compute it.
constexpr float kFrame = 1.0f / 60.0f;
// A game whose bot neither finishes a wave nor ends within this much game time is stuck.
constexpr double kStuckSeconds = 1800.0;

// Recognises a shot by the layer of any Trigger it carries, not by its name, so a misnamed shot is
// still counted and then reported under its wrong kind.
bool is_shot(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const Trigger*>(c.get()))
            if (t->layer() == trigger_layer::shot || t->layer() == trigger_layer::beam || t->layer() == trigger_layer::strike) return true;
    return false;
}

// Snow, Water and Fire shots have their own number of copies; every other name gets the common
// one, even a name that no pool uses.
int expected_copies(std::string_view kind) {
    return kind == "Snow_Shot" || kind == "Water_Shot" || kind == "Fire_Shot" ? Object_Pooling::big_shot_copies
                                                                               : Object_Pooling::shot_copies;
}

// Gives ObjectId an order for use in sets and maps. Generation is compared as well, so two ids
// with the same index but different generations stay separate keys.
struct IdLess {
    bool operator()(ObjectId a, ObjectId b) const {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};

// Where the pool containers say an object is: kind name of each container that holds it.
struct PoolIndex {
    // One name is added per entry, so an object listed twice in a pool has two names here, and
    // census sees the duplicate from the vector's size.
    std::map<ObjectId, std::vector<std::string>, IdLess> where;
    int dead = 0;  // refs to objects that no longer exist

    // A template, so that any container of ObjectRef that can be iterated will do, whatever its
    // type.
    template <class Container>
    void add(const Container& pool, const std::string& kind) {
        for (const ObjectRef& r : pool) {
            if (!r.get()) ++dead;
            else where[r.id()].push_back(kind);
        }
    }
};

// Counts every monster and shot of the scene; returns the faults found, one a line.
std::string census(test::SceneHolder& scene) {
    // Works in three steps: index what the pools and the road list claim, walk the scene for what
    // really exists, then compare the two. Faults are gathered rather than returned at the first
    // one, so one failure shows the whole picture; an empty string means the counts agree.
    std::ostringstream faults;
    Ingame_Manager* im = &main_scene_controllers(scene).ingame_manager;
    Object_Pooling* pools = im->OP_Parents;
    if (!pools) return "no pools\n";

    PoolIndex pooled;
    pooled.add(pools->Monster_OP, "Monster");
    // These names are compared with the shots' object names further down, so each must match its
    // objects exactly.
    const std::pair<const char*, const Object_Pooling::Stack*> stacks[] = {
        {"Wood_Shot", &pools->Wood_Shot_OP},     {"Stone_Shot", &pools->Stone_Shot_OP},
        {"Water_Shot", &pools->Water_Shot_OP},   {"Bomb_Shot", &pools->Bomb_Shot_OP},
        {"Lightning_Shot", &pools->Lightning_Shot_OP}, {"Random_Shot", &pools->Random_Shot_OP},
        {"Half_Shot", &pools->Half_Shot_OP},     {"Money_Shot", &pools->Money_Shot_OP}};
    for (const auto& [kind, pool] : stacks) pooled.add(*pool, kind);
    pooled.add(pools->Snow_Shot_OP, "Snow_Shot");
    pooled.add(pools->Fire_Shot_OP, "Fire_Shot");
    pooled.add(pools->Laser_Shot_OP, "Laser_Shot");
    if (pooled.dead) faults << pooled.dead << " pool entries name objects that no longer exist\n";

    std::set<ObjectId, IdLess> road;
    // Empty references on the road list are skipped; a monster missing from both road and pool
    // shows up in the check per monster below.
    for (const ObjectRef& r : im->Monster_List)
        if (r.get() && !road.insert(r.id()).second) faults << "a monster is on the road list twice\n";
    // Beams and strikes their towers hold.
    std::set<ObjectId, IdLess> held;

    // Objects are only collected during the walk. A beam may be visited before the tower that
    // holds it, so shots can be judged only once the held set is complete.
    std::vector<SceneObject*> monsters, shots;
    scene.walk([&](SceneObject& o) {
        if (o.parent() == nullptr && o.name() == "Templates") return false;  // the originals, not copies
        if (o.get_component<Monster>()) monsters.push_back(&o);
        else if (is_shot(o)) shots.push_back(&o);
        if (auto* laser = o.get_component<Laser_Tower>(); laser && laser->Beam().get()) held.insert(laser->Beam().id());
        if (auto* lightning = o.get_component<Lightning_Tower>())
            for (const ObjectRef& r : lightning->Shot_List)
                if (r.get()) held.insert(r.id());
        return true;
    });

    if (monsters.size() != static_cast<std::size_t>(Object_Pooling::monster_copies))
        faults << monsters.size() << " monsters in the scene, not " << Object_Pooling::monster_copies << '\n';
    for (SceneObject* m : monsters) {
        auto it = pooled.where.find(m->id());
        const std::size_t in_pool = it == pooled.where.end() ? 0 : it->second.size();
        const bool on_road = road.count(m->id()) > 0;
        // The sum must be exactly 1. A monster that is nowhere gives 0, and one that is both
        // pooled and on the road gives 1 + 1 = 2; either is a fault.
        if (in_pool + (on_road ? 1 : 0) != 1)
            faults << "monster " << m->full_path() << " is in the pool " << in_pool << " times and "
                   << (on_road ? "" : "not ") << "on the road\n";
        else if (in_pool && m->active_self())
            faults << "monster " << m->full_path() << " is in the pool but active\n";
        else if (on_road && !m->active_in_hierarchy())
            faults << "monster " << m->full_path() << " is on the road but inactive\n";
    }

    std::map<std::string, int> per_kind;
    for (SceneObject* s : shots) {
        const std::string& kind = s->name();
        ++per_kind[kind];
        auto it = pooled.where.find(s->id());
        // A named empty vector lets the reference below bind to something that lives on when the
        // shot is in no pool.
        const std::vector<std::string> none;
        const std::vector<std::string>& in = it == pooled.where.end() ? none : it->second;
        if (in.size() > 1) {
            faults << "shot " << s->full_path() << " is in " << in.size() << " pool entries\n";
            continue;
        }
        // A pooled shot is settled here: it must be in the pool of its own kind and switched off.
        // The rules for shots in use do not apply to it.
        if (in.size() == 1) {
            if (in[0] != kind) faults << "shot " << s->full_path() << " is in the " << in[0] << " pool\n";
            else if (s->active_self()) faults << "shot " << s->full_path() << " is in its pool but active\n";
            continue;
        }
        // In use: where it may be while out of its pool.
        const SceneObject* p = s->parent();
        bool in_use = false;
        // Both conditions are needed for beams and strikes: a tower must still hold a reference,
        // and the parent must be a direct child of the current road. A beam left on the road after
        // its tower let go of it would otherwise pass as in use.
        if (kind == "Laser_Shot" || kind == "Lightning_Shot")
            in_use = held.count(s->id()) > 0 && p && p->parent() == im->Current_Road_Parents.get();
        else
            in_use = p && (p->get_component<SingleTargetTower>() || p->get_component<AreaTower>());
        // A shot out of its pool must also be active; an inactive one under a tower is reported as
        // lost.
        if (!in_use || !s->active_self())
            faults << "shot " << s->full_path() << (s->active_self() ? " (active)" : " (inactive)")
                   << " is in no pool and not in use: lost\n";
    }
    int total = 0;
    for (const auto& [kind, n] : per_kind) {
        total += n;
        if (n != expected_copies(kind)) faults << n << " shots named " << kind << ", not " << expected_copies(kind) << '\n';
    }
    // Eight kinds use the common count and three the big one. The total is needed besides the
    // counts per kind, because a kind with no shots left has no entry in per_kind and would go
    // unnoticed there.
    const int want = 8 * Object_Pooling::shot_copies + 3 * Object_Pooling::big_shot_copies;
    if (total != want) faults << total << " shots in the scene, not " << want << '\n';
    return faults.str();
}

// Ignores newlines at the end, so "a\nb\n" gives "b"; text without a newline comes back whole, and
// empty text stays empty.
std::string last_line(const std::string& text) {
    std::string_view t(text);
    while (!t.empty() && t.back() == '\n') t.remove_suffix(1);
    auto nl = t.rfind('\n');
    return std::string(nl == std::string_view::npos ? t : t.substr(nl + 1));
}

// Plays `waves` waves on `map`; returns 0, or 1 after naming the first fault.
int soak_map(int map, int waves, std::uint32_t seed) {
    // Declared before the scene that is given it, so it is destroyed after the scene.
    MemorySettings settings;
    test::SceneHolder scene(settings, seed);
    Runner& runner = scene.runner;
    // Built once per map. Later games run on the same scene, so a shot lost in one game still
    // shows in the counts of the next.
    build_main_scene(scene, Assets{NR_ASSETS_DIR});
    int played = 0, games = 0, checks = 0;
    while (played < waves) {
        std::ostringstream lines;
        // The bot is asked only for the waves still missing: with 300 wanted and 120 played, the
        // next one gets 180. It writes to lines, which is declared first and so outlives it.
        auto bot = make_autoplay_bot(scene, map, waves - played, lines);
        ++games;
        int seen = 0;
        const double game_start = scene.services.time();
        // Moved forward at every finished wave, so the stuck limit applies to a single wave and
        // not to the whole game.
        double last_wave_time = scene.services.time();
        while (!bot->done()) {
            bot->before_frame();
            // before_frame can itself end the run, and then no further frame is played.
            if (bot->done()) break;
            runner.frame(kFrame);
            // The pools are counted only when the number of finished waves changes, not on every
            // frame.
            if (bot->waves_finished() != seen) {
                seen = bot->waves_finished();
                last_wave_time = scene.services.time();
                ++checks;
                if (std::string f = census(scene); !f.empty()) {
                    std::cerr << "soak: map " << map << ", game " << games << ", after wave " << played + seen
                              << " (level " << main_scene_controllers(scene).ingame_manager.Current_Level << "):\n" << f;
                    return 1;
                }
            }
            if (scene.services.time() - last_wave_time > kStuckSeconds) {
                std::cerr << "soak: map " << map << ", game " << games << ": no wave ended for " << kStuckSeconds
                          << " s of game time after wave " << played + seen << '\n';
                return 1;
            }
        }
        // A wave that finishes in the before_frame call that also ends the run leaves the loop
        // before the comparison above, so it is added to the count here.
        if (bot->waves_finished() != seen) ++checks;  // the last wave ended the bot's run
        // Runs however the game ended, so a game that the bot gave up in the middle of a wave is
        // checked too.
        if (std::string f = census(scene); !f.empty()) {
            std::cerr << "soak: map " << map << ", game " << games << ", at its end:\n" << f;
            return 1;
        }
        played += bot->waves_finished();
        const std::string summary = last_line(lines.str());
        std::cout << "map " << map << " game " << games << ": " << summary << " (" << scene.services.time() - game_start
                  << " s of game time)\n";
        // The bot reports a stall only through the text of its last line here, so this wording
        // must match what it writes.
        if (summary.find("result stalled") != std::string::npos) {
            std::cerr << "soak: map " << map << ", game " << games << ": the bot stalled\n";
            return 1;
        }
        // A game without a finished wave adds nothing to played, so without this exit the outer
        // loop could start new games forever.
        if (bot->waves_finished() == 0) {
            std::cerr << "soak: map " << map << ", game " << games << " ended without a wave\n";
            return 1;
        }
    }
    std::cout << "map " << map << ": " << played << " waves in " << games << " games, pools counted after each of "
              << checks << " waves: 100 monsters and 1400 shots all accounted for\n";
    return 0;
}

// Accepts the text only if all of it is a number that fits an int. "12x" stops before the end and
// is refused, as is an empty string; when no number can be read, out keeps its old value.
bool parse_int(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
    int waves = 300, seed = 1;
    // Every map the list has, unless --maps names some.
    const int map_count = static_cast<int>(read_map_list(std::filesystem::path(NR_ASSETS_DIR) / "maps").size());
    std::vector<int> maps;
    for (int m = 0; m < map_count; ++m) maps.push_back(m);
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // An option given last has no value and gets an empty one, which every option refuses.
        std::string_view v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = true;
        if (a == "--waves") ok = parse_int(v, waves) && waves > 0;
        else if (a == "--seed") ok = parse_int(v, seed);
        else if (a == "--maps") {
            // The names given replace the default list instead of adding to it.
            maps.clear();
            // Takes one number per turn: "0,4,8" gives 0 and leaves "4,8", then 4 and "8", then 8
            // and nothing. A refused number is also pushed, but ok is then false and the program
            // exits before the list is used.
            while (ok && !v.empty()) {
                auto comma = v.find(',');
                int m = 0;
                ok = parse_int(v.substr(0, comma), m) && m >= 0 && m < map_count;
                maps.push_back(m);
                v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
            }
            ok = ok && !maps.empty();
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "usage: soak [--waves N] [--maps 0,4,8] [--seed S]\n";
            // Bad usage returns 2, which keeps it apart from the 1 of a failed soak.
            return 2;
        }
        // Steps over the value, since each option takes two arguments.
        ++i;
    }
    // Adding the map number gives each map its own seed that depends only on --seed and the map,
    // so a failing map can be run alone with the same seed. The first failure ends the run.
    for (int m : maps)
        if (soak_map(m, waves, static_cast<std::uint32_t>(seed + m)) != 0) return 1;
    return 0;
}
