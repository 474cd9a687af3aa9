#include "content/trigger_layers.hpp"
#include "content/autoplay_bot.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <cmath>
#include <ostream>
#include <string>
#include <type_traits>

#include "content/main_scene.hpp"
#include "game/data/balance.hpp"
#include "game/data/same_text.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/match/wave_table.hpp"
#include "game/progress/tower_stat.hpp"
#include "game/shell/game_manager.hpp"
#include "game/units/level_name.hpp"
#include "game/units/monster.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/slider.hpp"
#include "platform/trigger.hpp"

namespace nr {

namespace {

// Game time without a send, a removal or a wave end after which the run counts as stuck.
constexpr double stall_seconds = 300.0;
// Game time the video may take to grant the retry (it runs 5 s; a slow network loads in a few).
constexpr double retry_seconds = 60.0;

// An affordable buy is taken at once when it is worth at least this share, per coin, of the best
// buy; otherwise the bot saves for the best one.
constexpr float good_enough = 0.85f;

// A place's worth to a kind grows with the road it reaches, up to this many range diameters.
constexpr float max_reach = 1.5f;

// Physics steps per second: the burning and beam shots hurt once per step.
constexpr float steps_per_second = 50.0f;

bool active(ObjectRef r) {
    SceneObject* o = r.get();
    return o && o->active_in_hierarchy();
}

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Length of the segment a-b that lies within r of c.
float length_inside(Vec2 a, Vec2 b, Vec2 c, float r) {
    const Vec2 d = b - a;
    const Vec2 f = a - c;
    const float qa = dot(d, d);
    if (qa <= 0.0f) return 0.0f;
    const float qb = 2.0f * dot(f, d);
    const float qc = dot(f, f) - r * r;
    const float disc = qb * qb - 4.0f * qa * qc;
    if (disc <= 0.0f) return 0.0f;
    const float s = std::sqrt(disc);
    const float t0 = std::clamp((-qb - s) / (2.0f * qa), 0.0f, 1.0f);
    const float t1 = std::clamp((-qb + s) / (2.0f * qa), 0.0f, 1.0f);
    return (t1 - t0) * std::sqrt(qa);
}

float distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len2 = dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 q = a + d * t - p;
    return std::sqrt(dot(q, q));
}

// The range radius of a tower template; 0 for the beam kinds, which reach the whole road.
float range_of(const SceneObject* tmpl) {
    if (!tmpl) return 0.0f;
    for (const auto& c : tmpl->components())
        if (auto* t = dynamic_cast<const CircleTrigger*>(c.get()); t && t->layer() == trigger_layer::tower_range)
            return t->radius();
    return 0.0f;
}

// What the buying panel asks for a place not yet bought.
int place_price(const SceneObject& place) { return balance::place_price(place.name()); }

// What selling a tower of this kind pays (the information panel's value).
int sell_price(const Tower_Information& t) {
    const TowerKind kind = kind_named(t.Name());
    return kind == TowerKind::Count ? 0 : balance::sell_price(kind, t.Price());
}

const Button* button_of(const SceneObject* o) { return o ? o->get_component<Button>() : nullptr; }

}  // namespace

AutoplayBot::AutoplayBot(Scene& scene, int map, int waves, std::ostream& out, int max_kind, BotStrategy strategy)
    : scene_(scene),
      controllers_(main_scene_controllers(scene)),
      map_(map),
      waves_(waves),
      out_(out),
      max_kind_(std::clamp(max_kind, 0, all_kinds)),
      strategy_(strategy) {
    // The map is chosen now, before the first frame, as its button would choose it: a map not yet
    // opened by unlocks is played all the same, and a recording of the game, which takes the
    // store as it stands before the first frame, holds the choice. The saved match goes first, as
    // the warning's OK takes it before any map is chosen: a kill before the bot's first presses
    // must not leave the old match's towers stored under another map.
    Settings& settings = scene_.settings();
    if (settings.get_int(keys::gamelevel, 0) != map_) {
        controllers_.ingame_manager.Delete_Load_Game();
        settings.set_int(keys::gamelevel, map_);
    }
}

SceneObject* AutoplayBot::find_one(const char* path) const {
    auto found = scene_.find_all_by_suffix(path);
    return found.size() == 1 ? found.front() : nullptr;
}

bool AutoplayBot::press(const char* path) {
    SceneObject* o = find_one(path);
    return o && scene_.press(*o);
}

void AutoplayBot::start_game() {
    press("New_Game_Btn");
    if (SceneObject* w = find_one("Warning"); w && w->active_in_hierarchy()) press("OK_Btn");
    std::string map_button = "Map" + std::to_string(map_);
    if (!press(map_button.c_str())) {
        // A map not yet opened by unlocks: its choice was stored when the bot was made.
        out_ << "map " << map_ << " is locked; playing it anyway" << std::endl;
    }
    press("Game_Start_Btn");
    started_ = true;
    last_progress_ = scene_.time();
}

// Compares the monsters on the road with the last frame: new ones were sent, gone ones were killed
// (their health bar is empty) or leaked at the road's end (it is not).
void AutoplayBot::watch_road(Ingame_Manager& im) {
    const std::vector<ObjectRef>& now = im.Monster_List;
    // Most frames nobody was sent or removed: then there is nothing to look for. The bytes are
    // compared: equal bytes are equal handles, and handles equal otherwise take the long way
    // below to the same result.
    static_assert(std::has_unique_object_representations_v<ObjectRef>);
    const bool same = now.size() == on_road_.size() &&
                      (now.empty() || std::memcmp(now.data(), on_road_.data(), now.size() * sizeof(ObjectRef)) == 0);
    // The road changes by monsters leaving it and new ones joining at the end: walked side by
    // side, the lists pair up but for those. Only the unpaired are looked for in the other list,
    // so the counts are those of looking up every one.
    std::size_t paired = 0;
    if (!same) {
        for (ObjectRef r : on_road_) {
            if (paired < now.size() && now[paired] == r) {
                ++paired;
                continue;
            }
            if (std::find(now.begin(), now.end(), r) != now.end()) continue;
            SceneObject* o = r.get();
            const Monster* m = o ? o->get_component<Monster>() : nullptr;
            bool killed = m && m->HP && m->HP->value() <= 0.0f;
            ++(killed ? wave_.killed : wave_.leaked);
            ++(killed ? total_.killed : total_.leaked);
            last_progress_ = scene_.time();
        }
    }
    const bool wave_ended = im.Current_Level != level_;
    if (wave_ended) finish_wave(im);
    // The end of a wave spends money and may start the next one: look again only then.
    if (same && (!wave_ended || now == on_road_)) return;
    // The first `paired` of now are in on_road_, unless the wave's end changed the road (it may
    // start the next wave): then all are looked up, as when the lists were the same.
    for (std::size_t i = same || wave_ended ? 0 : paired; i < now.size(); ++i) {
        const ObjectRef r = now[i];
        if (std::find(on_road_.begin(), on_road_.end(), r) != on_road_.end()) continue;
        ++wave_.sent;
        ++total_.sent;
        last_progress_ = scene_.time();
    }
    on_road_ = now;
}

void AutoplayBot::finish_wave(Ingame_Manager& im) {
    out_ << "wave " << level_ << " sent " << wave_.sent << " killed " << wave_.killed << " leaked " << wave_.leaked
         << " life " << im.Life << " money " << im.Money << std::endl;
    wave_ = {};
    level_ = im.Current_Level;
    ++waves_done_;
    last_progress_ = scene_.time();
    if (waves_done_ >= waves_) {
        summary(im, "waves done");
        return;
    }
    spend_money();
}

void AutoplayBot::on_defeat(Ingame_Manager& im, Game_Manager& gm) {
    ++defeats_;
    out_ << "defeat wave " << im.Current_Level << " sent " << wave_.sent << " killed " << wave_.killed << " leaked "
         << wave_.leaked << " life " << im.Life << " money " << im.Money << std::endl;
    wave_ = {};
    if (defeats_ == 1) {
        out_ << "retry at level " << im.Current_Level << std::endl;
        // Through the dialog's video, as a player retries: every step is a button, so a replay
        // of the bot's game holds all of it.
        retry_since_ = scene_.time();
        press("Fail_Game_UI/Panel/Watch_Btn");
        return;
    }
    give_up(im, gm);
}

void AutoplayBot::give_up(Ingame_Manager& im, Game_Manager& gm) {
    out_ << "giving up" << std::endl;
    if (!press("Fail_Game_UI/Panel/No_Btn")) gm.Click_No_Restart();
    gave_up_ = true;
    summary(im, "defeated");
    after_restart(im);
}

void AutoplayBot::after_restart(Ingame_Manager& im) {
    // The restart put the road's monsters back in the pool: not kills, not leaks.
    on_road_ = im.Monster_List;
    level_ = im.Current_Level;
    last_progress_ = scene_.time();
}

// Waits for the video's reward (the ad service grants the retry and hides the defeat), closes the
// video, and goes on with the match. True while the retry is still under way.
bool AutoplayBot::follow_retry(Ingame_Manager& im, Game_Manager& gm) {
    if (retry_since_ < 0.0) return false;
    SceneObject* video = find_one("Ad_Video");
    const bool showing = video && video->active_in_hierarchy();
    if (active(gm.Fail_Game_UI)) {
        if (scene_.time() - retry_since_ > retry_seconds) {
            out_ << "the video gave no retry" << std::endl;
            retry_since_ = -1.0;
            ++defeats_;
            give_up(im, gm);
            return true;
        }
        // A video that was not loaded yet: ask again once it may be.
        if (!showing && scene_.time() - last_watch_press_ > 1.0) {
            last_watch_press_ = scene_.time();
            press("Fail_Game_UI/Panel/Watch_Btn");
        }
        return true;
    }
    if (showing) {
        press("Ad_Close_Btn");
        return true;
    }
    retry_since_ = -1.0;
    after_restart(im);
    return false;
}

void AutoplayBot::summary(Ingame_Manager& im, const char* result) {
    out_ << "summary waves " << waves_done_ << " level " << im.Current_Level << " sent " << total_.sent << " killed "
         << total_.killed << " leaked " << total_.leaked << " life " << im.Life << " money " << im.Money
         << " defeats " << defeats_ << " result " << result << std::endl;
    done_ = true;
}

// ---- unlocks and stat points ----

void AutoplayBot::accept_unlock_offer(Ingame_Manager& im) {
    if (!active(im.UnRock_Tower_UI)) return;
    std::array<bool, all_kinds> was_open{};
    kinds_open(im, all_kinds, was_open);
    if (!press("UnRock_Tower_UI/Panel/UnRock_Btn")) return;
    std::array<bool, all_kinds> now_open{};
    kinds_open(im, all_kinds, now_open);
    for (int k = 0; k < all_kinds; ++k)
        if (!was_open[static_cast<std::size_t>(k)] && now_open[static_cast<std::size_t>(k)])
            out_ << "unlock " << im.Tower_List[static_cast<std::size_t>(k)].Name() << std::endl;
}

// Kinds in the order the bot would rather upgrade them: the money put into towers of the kind on
// the map first, then catalogue order. Returns how many kinds are listed.
int AutoplayBot::upgrade_choice_order(Ingame_Manager& im, std::array<int, all_kinds>& order) const {
    std::array<int, all_kinds> invested{};
    for (const Place& p : places_) {
        SceneObject* o = p.object.get();
        if (!o || o->child_count() == 0) continue;
        const int k = kind_of(*o->child(0), im);
        if (k >= 0) invested[static_cast<std::size_t>(k)] += im.Tower_List[static_cast<std::size_t>(k)].Price();
    }
    int n = 0;
    for (int k = 0; k < std::min(max_kind_, static_cast<int>(im.Tower_List.size())); ++k) order[n++] = k;
    std::stable_sort(order.begin(), order.begin() + n, [&](int a, int b) {
        return invested[static_cast<std::size_t>(a)] > invested[static_cast<std::size_t>(b)];
    });
    return n;
}

// The stat screen is on the main menu: between waves the bot leaves the match with its menu
// button, upgrades on the stat screen, and resumes the stored match with Load_Btn.
void AutoplayBot::spend_stat_points(Ingame_Manager& im) {
    nr::Tower_Stat* stats = im.Tower_Stat;
    if (!stats || stats->Stat_Point <= 0 || upgrades_blocked_) return;
    std::array<int, all_kinds> order{};
    const int kinds = upgrade_choice_order(im, order);
    if (!press("Ingame/Top_Bar/Go_Menu_Btn")) {
        out_ << "cannot leave the match to upgrade" << std::endl;
        upgrades_blocked_ = true;
        return;
    }
    press("Menu/Stat_Btn");
    SceneObject* upgrade = stats->Upgread_Btn.get();
    while (stats->Stat_Point > 0) {
        bool spent = false;
        for (int i = 0; i < kinds && !spent; ++i) {
            const std::string& name = im.Tower_List[static_cast<std::size_t>(order[i])].Name();
            const std::string button = "Tower_Stat_Parents/" + name;
            if (!press(button.c_str())) continue;
            const Button* b = button_of(upgrade);
            if (!b || !b->interactable) continue;  // three upgrades already
            const int before = stats->Stat_Point;
            scene_.press(*upgrade);
            if (stats->Stat_Point >= before) continue;
            out_ << "upgrade " << name << " " << scene_.settings().get_int(keys::upgrade_count(name), 0) << std::endl;
            spent = true;
        }
        if (!spent) {
            // Every kind it may use is fully upgraded: the points wait.
            upgrades_blocked_ = true;
            break;
        }
    }
    press("Stat_UI/Panel/Close_Btn");
    if (!press("Menu/Load_Btn")) {
        out_ << "cannot resume the match" << std::endl;
        upgrades_blocked_ = true;
    }
}

// ---- building ----

// Whether each kind below `kinds` can be built now (its button on the building panel takes
// presses); the panel is looked up and checked once for all of them.
void AutoplayBot::kinds_open(Ingame_Manager& im, int kinds, std::array<bool, all_kinds>& open) const {
    open = {};
    SceneObject* panel = im.Tower_UI.get();
    if (!panel) return;
    use_kind_panel(*panel);
    const int n = std::min(kinds, static_cast<int>(im.Tower_List.size()));
    for (int k = 0; k < n; ++k) {
        const Button* b = kind_button(*panel, im.Tower_List[static_cast<std::size_t>(k)].Name(), k);
        open[static_cast<std::size_t>(k)] = b && b->interactable;
    }
}

// Forgets the buttons found when the panel is another one or its children changed in number.
void AutoplayBot::use_kind_panel(SceneObject& panel) const {
    if (!(kind_panel_ == ObjectRef(&panel)) || kind_panel_children_ != panel.child_count()) {
        kind_panel_ = ObjectRef(&panel);
        kind_panel_children_ = panel.child_count();
        kind_buttons_ = {};
    }
}

// The panel's child named `name` and its button, as panel.find(name) would give them; after
// use_kind_panel(panel).
const Button* AutoplayBot::kind_button(SceneObject& panel, const std::string& name, int kind) const {
    KindButton& seen = kind_buttons_[static_cast<std::size_t>(kind)];
    const SceneObject* o = seen.object.get();
    if (!o || o->parent() != &panel || !same_text(o->name(), name)) {
        o = panel.find(name);
        seen = {ObjectRef(o), button_of(o)};
    }
    return seen.button;
}

int AutoplayBot::kind_of(const SceneObject& tower, Ingame_Manager& im) const {
    for (std::size_t k = 0; k < im.Tower_List.size(); ++k)
        if (im.Tower_List[k].Name() == tower.name()) return static_cast<int>(k);
    return -1;
}

// kind_of() of the tower standing on place `p`, the kind seen there last if it is still the same.
// Inline: every search asks it for every place.
inline int AutoplayBot::tower_kind_at(Place& p, const SceneObject& tower, Ingame_Manager& im) const {
    // The same id is the same object (ids are never used twice in a scene).
    if (p.tower_kind >= 0 && p.tower.id() == tower.id() &&
        static_cast<std::size_t>(p.tower_kind) < im.Tower_List.size() &&
        same_text(im.Tower_List[static_cast<std::size_t>(p.tower_kind)].Name(), tower.name()))
        return p.tower_kind;
    return read_tower_kind(p, tower, im);
}

int AutoplayBot::read_tower_kind(Place& p, const SceneObject& tower, Ingame_Manager& im) const {
    p.tower = ObjectRef(&tower);
    p.tower_kind = kind_of(tower, im);
    return p.tower_kind;
}

// Reads the road and the places of the map in play: how much road each place reaches with each
// kind's range, and how near the road it is.
void AutoplayBot::read_map(Ingame_Manager& im) {
    if (places_read_ == im.Current_Tower_Parents && !places_.empty()) return;
    places_read_ = im.Current_Tower_Parents;
    places_.clear();
    no_gain_.held = false;  // its stands and reaches were of the places read before
    SceneObject* places = im.Current_Tower_Parents.get();
    SceneObject* road = im.Current_Road_Parents.get();
    if (!places || !road) return;
    std::vector<Vec2> path;
    for (SceneObject* c : road->children())
        if (c->name() == "S" || c->name() == "B" || c->name() == "BB") path.push_back(c->scene_position().xy());
    std::array<float, all_kinds> range{};
    for (std::size_t k = 0; k < im.Tower_List.size() && k < range.size(); ++k)
        range[k] = range_of(im.Tower_List[k].Tower().get());
    float road_length = 0.0f;
    for (std::size_t s = 1; s < path.size(); ++s) road_length += std::sqrt(dot(path[s] - path[s - 1], path[s] - path[s - 1]));

    for (int i = 0; i < places->child_count(); ++i) {
        SceneObject* o = places->child(i);
        if (o->name() == "X") continue;  // never for sale
        Place p;
        p.object = o->ref();
        p.index = i;
        const Vec2 at = o->scene_position().xy();
        p.road_distance = path.empty() ? 0.0f : 1e30f;
        for (std::size_t s = 1; s < path.size(); ++s)
            p.road_distance = std::min(p.road_distance, distance_to_segment(at, path[s - 1], path[s]));
        for (std::size_t k = 0; k < range.size(); ++k) {
            const float r = range[k];
            if (r <= 0.0f) {
                // A beam lies on the road wherever the tower stands.
                p.coverage[k] = road_length;
                p.reach[k] = 1.0f;
                continue;
            }
            float covered = 0.0f;
            for (std::size_t s = 1; s < path.size(); ++s) covered += length_inside(path[s - 1], path[s], at, r);
            p.coverage[k] = covered;
            p.reach[k] = std::min(covered / (2.0f * r), max_reach);
        }
        places_.push_back(p);
    }
}

// The health of a middling monster of this level: a hit above what is left is wasted.
float AutoplayBot::level_health(const Ingame_Manager& im) {
    const MonsterLevelBounds b = monster_level_bounds(std::max(im.Current_Level, 1));
    const float lo = static_cast<float>(std::min(b.lo, max_monster_level));
    const float hi = static_cast<float>(std::clamp(b.hi_exclusive - 1, b.lo, max_monster_level));
    const float k = (lo + hi) / 2.0f;
    return balance::monster_health(static_cast<int>(k));
}

// A rough damage per second of one tower of the kind against this level's monsters, whose
// health is `hp` (level_health).
float AutoplayBot::worth(Ingame_Manager& im, int kind, float hp) const {
    const Tower_Information& t = im.Tower_List[static_cast<std::size_t>(kind)];
    const float power = static_cast<float>(t.Power());
    const float speed = std::max(t.Speed(), 0.1f);
    const float burn = balance::fire_burn_seconds;
    switch (kind_at(static_cast<std::size_t>(kind))) {
        case TowerKind::Fire:  // every monster in range burns each step for 1.5 s of every 2 s; about two at once
            return std::min(power * steps_per_second * burn, hp) * 2.0f / 2.0f;
        case TowerKind::Laser:  // about one monster a second crosses the beam, burning each step
            return std::min(power * steps_per_second * burn, hp);
        case TowerKind::Lightning:  // strikes about two monsters at once
            return std::min(power, hp) * 2.0f / speed;
        case TowerKind::Random:  // one shot in ten kills, one in ten all but stops the monster
            return 0.2f * hp / speed;
        case TowerKind::Half:  // one shot in ten halves every monster on the road, about ten of them
            return 0.1f * 0.5f * hp * 10.0f / speed;
        case TowerKind::Money:  // hits for the player's money
            return std::min(static_cast<float>(std::max(im.Money, 0)), hp) / speed;
        case TowerKind::Snow:  // hurts nothing, and in trials slowing the road never paid for its price
            return 0.0f;
        default:  // wood, stone, water, bomb and any plain shooter: its power at its pace
            return row_of(kind_at(static_cast<std::size_t>(kind))).behaviour == KindBehaviour::SingleTarget
                       ? std::min(power, hp) / speed
                       : 0.0f;
    }
}

float AutoplayBot::per_coin(const Buy& b) {
    // A buy that pays for itself (a sale worth more than the new kind) comes first.
    return b.cost > 0 ? b.gain / static_cast<float>(b.cost) : b.gain * 1e6f;
}

// The best buy per coin, and the best one affordable now. False when nothing can be bought.
bool AutoplayBot::find_buys(Ingame_Manager& im, Buy& best, Buy& best_affordable) {
    const int kinds = std::min(max_kind_, static_cast<int>(im.Tower_List.size()));
    std::array<bool, all_kinds> open{};
    std::array<float, all_kinds> value{};
    kinds_open(im, kinds, open);
    const float hp = level_health(im);
    for (int k = 0; k < kinds; ++k) value[static_cast<std::size_t>(k)] = worth(im, k, hp);
    // Per coin first; among equals the place reaching the most road, then the one nearest the road.
    auto better = [&](const Buy& a, const Buy& b) {
        if (b.kind < 0) return true;
        const float ra = per_coin(a), rb = per_coin(b);
        if (std::abs(ra - rb) > 1e-5f * std::max(std::abs(ra), std::abs(rb))) return ra > rb;
        const Place& pa = places_[static_cast<std::size_t>(a.place)];
        const Place& pb = places_[static_cast<std::size_t>(b.place)];
        const float ca = pa.coverage[static_cast<std::size_t>(a.kind)];
        const float cb = pb.coverage[static_cast<std::size_t>(b.kind)];
        if (ca != cb) return ca > cb;
        if (pa.road_distance != pb.road_distance) return pa.road_distance < pb.road_distance;
        return pa.index < pb.index;
    };
    auto consider = [&](const Buy& b) {
        if (better(b, best)) best = b;
        if (b.cost <= im.Money && better(b, best_affordable)) best_affordable = b;
    };
    // Cheapest first: only the cheapest open kind goes on free places, and replacements wait
    // until no free place is left.
    const bool cheapest_first = strategy_ == BotStrategy::CheapestFirst;
    int cheapest = std::numeric_limits<int>::max();
    for (int k = 0; k < kinds; ++k)
        if (open[static_cast<std::size_t>(k)]) cheapest = std::min(cheapest, im.Tower_List[static_cast<std::size_t>(k)].Price());
    std::vector<Buy> replacements;

    best = {};
    best_affordable = {};
    stands_.resize(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
        Place& p = places_[i];
        SceneObject* o = p.object.get();
        stands_[i] = !o                    ? stands_unread
                     : o->child_count() > 0 ? std::max(tower_kind_at(p, *o->children().front(), im), stands_unknown)
                                            : stands_free;
    }
    // The money kind, when it is one of the kinds looked at.
    const int money_kind = index_of(TowerKind::Money) < static_cast<std::size_t>(kinds)
                               ? static_cast<int>(index_of(TowerKind::Money))
                               : -1;
    // The cheapest-first order also weighs the prices: it is not remembered.
    const bool remember = !cheapest_first;
    if (remember && no_gain_.held && no_gain_.kinds == kinds && no_gain_.open == open && no_gain_.stands == stands_) {
        bool same = true;
        for (int k = 0; k < kinds; ++k)
            if (k != money_kind && std::memcmp(&value[static_cast<std::size_t>(k)],
                                               &no_gain_.value[static_cast<std::size_t>(k)], sizeof(float)) != 0)
                same = false;  // the same bits give the same sums, whatever the number
        if (same && !money_kind_gains(kinds, money_kind, open, value)) return false;
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
        Place& p = places_[i];
        SceneObject* o = p.object.get();
        if (!o) continue;
        if (stands_[i] != stands_free) {
            // A stronger kind in place of the tower standing here, its sale paying part.
            const int j = stands_[i];
            if (j < 0) continue;
            const auto js = static_cast<std::size_t>(j);
            const float now = j < kinds ? value[js] * p.reach[js] : 0.0f;
            for (int k = 0; k < kinds; ++k) {
                const auto ks = static_cast<std::size_t>(k);
                if (k == j || !open[ks]) continue;
                const float gain = value[ks] * p.reach[ks] - now;
                if (gain <= 0.0f) continue;
                const Buy b{static_cast<int>(i), k, im.Tower_List[ks].Price() - sell_price(im.Tower_List[js]), gain, true};
                if (cheapest_first)
                    replacements.push_back(b);
                else
                    consider(b);
            }
            continue;
        }
        const Image* look = o->get_component<Image>();
        const int place_cost = look && look->picture == im.Rock_Image ? place_price(*o) : 0;
        for (int k = 0; k < kinds; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            if (!open[ks]) continue;
            if (cheapest_first && im.Tower_List[ks].Price() > cheapest) continue;
            const float gain = value[ks] * p.reach[ks];
            if (gain <= 0.0f) continue;
            consider(Buy{static_cast<int>(i), k, place_cost + im.Tower_List[ks].Price(), gain, false});
        }
    }
    if (best.kind < 0)
        for (const Buy& b : replacements) consider(b);
    if (remember && best.kind < 0) {
        no_gain_.held = true;
        no_gain_.kinds = kinds;
        no_gain_.open = open;
        no_gain_.value = value;
        no_gain_.stands = stands_;
    }
    return best.kind >= 0;
}

// Whether a buy that find_buys() weighs, and that sets the money kind against another one, passes
// its test of the gain: the same sums and tests on the same values as there.
bool AutoplayBot::money_kind_gains(int kinds, int money_kind, const std::array<bool, all_kinds>& open,
                                   const std::array<float, all_kinds>& value) const {
    if (money_kind < 0) return false;
    const auto ms = static_cast<std::size_t>(money_kind);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const Place& p = places_[i];
        const int j = stands_[i];
        if (j == stands_unread || j == stands_unknown) continue;
        if (j == stands_free) {
            if (open[ms] && !(value[ms] * p.reach[ms] <= 0.0f)) return true;
            continue;
        }
        const auto js = static_cast<std::size_t>(j);
        const float now = j < kinds ? value[js] * p.reach[js] : 0.0f;
        if (j != money_kind) {
            if (open[ms] && !(value[ms] * p.reach[ms] - now <= 0.0f)) return true;
            continue;
        }
        // A money tower stands here: every other kind in its place.
        for (int k = 0; k < kinds; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            if (k == j || !open[ks]) continue;
            if (!(value[ks] * p.reach[ks] - now <= 0.0f)) return true;
        }
    }
    return false;
}

bool AutoplayBot::buy_place(Ingame_Manager& im, SceneObject& place) {
    if (!scene_.press(place) || !active(im.UnRock_UI)) return false;
    const int before = im.UnRock_Count;
    if (!press("UnRock_UI/Buy_Btn") || im.UnRock_Count == before) return false;
    out_ << "buy place " << place.sibling_index() << std::endl;
    return true;
}

bool AutoplayBot::build(Ingame_Manager& im, SceneObject& place, int kind) {
    // Pressing the place selects it and opens the building panel.
    if (!scene_.press(place) || !active(im.Tower_UI)) return false;
    const std::string& name = im.Tower_List[static_cast<std::size_t>(kind)].Name();
    const std::string button = "Tower_UI/" + name;
    if (!press(button.c_str()) || place.child_count() == 0) return false;
    out_ << "build " << name << " on place " << place.sibling_index() << std::endl;
    return true;
}

bool AutoplayBot::sell(Ingame_Manager& im, SceneObject& place) {
    SceneObject* tower = place.child(0);
    if (!tower) return false;
    const std::string name = tower->name();
    // The tower's own button opens its information panel; its sell button asks first.
    if (!scene_.press(*tower) || !active(im.Tower_Information_UI)) return false;
    if (!press("Tower_Information_UI/Sell_Btn") || !active(im.Sell_Tower_UI)) return false;
    if (!press("Sell_Tower_UI/Panel/Sell_OK_Btn") || place.child_count() != 0) return false;
    out_ << "sell " << name << " on place " << place.sibling_index() << std::endl;
    return true;
}

bool AutoplayBot::carry_out(Ingame_Manager& im, const Buy& buy) {
    SceneObject* place = places_[static_cast<std::size_t>(buy.place)].object.get();
    if (!place) return false;
    if (buy.replace) {
        if (!sell(im, *place)) return false;
    } else if (const Image* look = place->get_component<Image>(); look && look->picture == im.Rock_Image) {
        if (!buy_place(im, *place)) return false;
    }
    return build(im, *place, buy.kind);
}

void AutoplayBot::spend_money() {
    Ingame_Manager* im = &controllers_.ingame_manager;
    if (!active(im->Ingame)) return;
    read_map(*im);
    // Every buy takes money, so this ends by itself; the bound only guards against a scene that
    // takes the presses but never the money.
    for (std::size_t tries = 0; tries < places_.size() * 2 + 2; ++tries) {
        Buy best, affordable;
        if (!find_buys(*im, best, affordable) || affordable.kind < 0) break;
        if (per_coin(affordable) < good_enough * per_coin(best)) break;  // save for the better buy
        if (!carry_out(*im, affordable)) break;
    }
    money_seen_ = im->Money;
}

void AutoplayBot::before_frame() {
    if (done_) return;
    // Before the first frame the screens are not laid out yet.
    if (scene_.frame() == 0) return;
    Ingame_Manager* im = &controllers_.ingame_manager;
    Game_Manager* gm = &controllers_.game_manager;
    if (!started_) {
        start_game();
        level_ = im->Current_Level;
        on_road_ = im->Monster_List;
        return;
    }
    if (follow_retry(*im, *gm)) return;
    watch_road(*im);
    if (done_) return;
    if (active(gm->Fail_Game_UI)) {
        on_defeat(*im, *gm);
        return;
    }
    accept_unlock_offer(*im);
    // A stat point is spent on the menu, between waves: the match must stop after this wave.
    const bool points = im->Tower_Stat && im->Tower_Stat->Stat_Point > 0 && !upgrades_blocked_;
    if (points && im->auto_) press("Auto_Btn");
    if (!im->attack && active(im->Start_Btn)) {
        if (points) spend_stat_points(*im);
        if (!im->auto_) press("Auto_Btn");
        spend_money();
        press("Start_Btn");
        last_progress_ = scene_.time();
    } else if (im->Money != money_seen_) {
        spend_money();
    }
    if (scene_.time() - last_progress_ > stall_seconds) summary(*im, "stalled");
}

std::unique_ptr<AutoplayBot> make_autoplay_bot(Scene& scene, int map, int waves, std::ostream& out, int max_kind,
                                               BotStrategy strategy) {
    return std::make_unique<AutoplayBot>(scene, map, waves, out, max_kind, strategy);
}

}  // namespace nr
