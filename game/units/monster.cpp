#include "game/units/monster.hpp"
#include "game/data/saturating.hpp"
#include "game/data/stored_reads.hpp"

#include <algorithm>
#include <string_view>

#include "game/data/balance.hpp"
#include "game/data/number_text.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/sound_effects.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/units/fight_effects.hpp"
#include "game/units/level_name.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/image.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/settings.hpp"
#include "platform/slider.hpp"
#include "platform/trigger.hpp"

namespace nr {

namespace {

// The kinds whose shots keep hurting while they touch, and the ones with an effect of their own.
constexpr std::size_t fire_index = index_of(TowerKind::Fire);
constexpr std::size_t laser_index = index_of(TowerKind::Laser);
constexpr std::string_view fire_shot = row_of(TowerKind::Fire).shot;
constexpr std::string_view laser_shot = row_of(TowerKind::Laser).shot;
constexpr std::string_view snow_shot = row_of(TowerKind::Snow).shot;
constexpr std::string_view random_shot = row_of(TowerKind::Random).shot;
constexpr std::string_view half_shot = row_of(TowerKind::Half).shot;
constexpr std::string_view money_shot = row_of(TowerKind::Money).shot;
// A random shot draws one of ten effects (the ones not named here do nothing); a half shot halves
// the road on one draw in ten.
constexpr int random_effects = 10;
enum RandomEffect : int { become_level_one = 0, crawl = 1, become_money = 7, become_robber = 8, fall_dead = 9 };
constexpr int half_draws = 10, half_hit = 7;

// The same test as a == b. An enter compares the other's name with every kind's shot, and those
// names mostly differ in length or in their first letter: both are looked at before the call.
inline bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a.front() == b.front() && a == b));
}

}  // namespace

Monster::Monster(const Monster& other)
    : ComponentOf<Monster>(other),
      speed(other.speed),
      snow_count(other.snow_count),
      current_BP(other.current_BP),
      HP(nullptr),
      Money_Image(other.Money_Image),
      DeMoney_Image(other.DeMoney_Image),
      snow(other.snow),
      money(other.money),
      demoney(other.demoney),
      ingame_manager(other.ingame_manager) {}

void Monster::awake() { Find_Parts(); }

void Monster::Find_Parts() {
    SceneObject* bar = object().find("HP");
    HP = bar ? bar->get_component<Slider>() : nullptr;
    image_ = object().get_component<Image>();
}

void Monster::Damage(float amount) {
    const float before = HP->value();
    HP->set_value(before - amount);
    const float lost = before - HP->value();
    if (lost > 0.0f) ingame_manager->fight_effects->hit(object(), lost);
}

void Monster::Die_Killed() {
    const Vec3 at = object().scene_position();
    const int k = level_of_name(object().name());
    Death();
    Get_Money();
    play_sfx(services(), Sfx::Kill);
    if (k > 0) ingame_manager->fight_effects->killed(at, k + 6);
}

void Monster::Monster_Setting() {
    current_BP = 0;
    snow = false;
    money = false;
    demoney = false;
    if (!HP) Find_Parts();  // taken while the match screen was hidden: awake() has not run yet
    if (int k = level_of_name(object().name()); k > 0) {
        HP->set_max_value(balance::monster_health(k));
        HP->set_value(HP->max_value());
        speed = balance::monster_speed(k);
    }
}

void Monster::update(float dt) {
    Ingame_Manager* im = ingame_manager;
    if (!im->BP_Transfrom.empty()) {
        const int last = static_cast<int>(im->BP_Transfrom.size()) - 1;
        current_BP = std::clamp(current_BP, 0, last);
        Vec3 target = im->BP_Transfrom[static_cast<std::size_t>(current_BP)];
        Vec3 at = move_towards(object().local_position(), target, speed * dt);
        object().set_local_position(at);
        // On the waypoint: walk to the next one from the next frame; the last one is where it stays.
        if (distance(at, target) < 0.00001f && current_BP < last) ++current_BP;
    }
    if (snow) {
        snow_count -= dt;
        if (snow_count <= 0.0f) {
            snow = false;
            speed *= 2.0f;
        }
    }
}

void Monster::on_trigger_enter(Trigger& other) {
    Ingame_Manager* im = ingame_manager;
    const std::string_view n = other.object().name();

    if (n == "BB") {
        const int k = level_of_name(object().name());
        if (k > 0) im->Life = saturating_add(im->Life, -k);
        play_sfx(services(), Sfx::Castle);
        if (k > 0) im->fight_effects->reached_castle(object().scene_position(), k);
        Death();
        im->Fail_Game();
    }
    for (const Tower_Information& t : im->Tower_List) {
        if (same_name(n, t.Shot())) {
            Damage(static_cast<float>(t.Power()));
            Random_Money();
            play_sfx(services(), Sfx::Hit);
        }
    }
    if (n == snow_shot) {
        if (!snow) speed *= 0.5f;  // a second hit only starts the slow's time anew
        snow = true;
        snow_count = balance::snow_slow_seconds(stored_float_stat(settings(), keys::snow_time));
    }
    if (n == random_shot) {
        Random_Money();
        Random_Shot_Effect(random().range(0, random_effects));
    }
    if (n == half_shot) {
        Random_Money();
        if (random().range(0, half_draws) == half_hit) {
            for (ObjectRef r : im->Monster_List) {
                SceneObject* o = r.get();
                Monster* m = o ? o->get_component<Monster>() : nullptr;
                if (!m || !m->HP) continue;
                m->HP->set_value(m->HP->value() * 0.5f);
                // Only the smallest health above 0 halves to 0: that monster then stands at no
                // health until its next stay of any kind ends it, so it hears every layer's again.
                if (m->HP->value() <= 0.0f) m->hear_stays_from(every_layer);
            }
        }
    }
    if (n == money_shot) {
        Damage(static_cast<float>(im->Money));
        Random_Money();
    }
    if (HP->value() <= 0.0f) Die_Killed();
}

void Monster::on_trigger_stay(Trigger& other) {
    Ingame_Manager* im = ingame_manager;
    const std::string_view n = other.object().name();
    if (n == laser_shot && im->Tower_List.size() > laser_index) {
        Damage(static_cast<float>(im->Tower_List[laser_index].Power()));
        Random_Money();
    }
    if (n == fire_shot && im->Tower_List.size() > fire_index) {
        Damage(static_cast<float>(im->Tower_List[fire_index].Power()));
        Random_Money();
    }
    if (HP->value() <= 0.0f) Die_Killed();
}

void Monster::Random_Shot_Effect(int r) {
    Ingame_Manager* im = ingame_manager;
    switch (r) {
        case become_level_one:
            // Looks and walks like a level-1 monster; the name, and so the pay, stays its own.
            image_->picture = im->Monster_Picture(1);
            HP->set_max_value(balance::monster_health(1));
            HP->set_value(balance::monster_health(1));
            speed = 500.0f;
            break;
        case crawl:
            speed = 10.0f;
            break;
        case become_money:
            image_->picture = Money_Image;
            speed = 50.0f;
            money = true;
            break;
        case become_robber:
            image_->picture = DeMoney_Image;
            speed = 50.0f;
            demoney = true;
            break;
        case fall_dead:
            Damage(1000000.0f);
            break;
        default:
            break;
    }
}

void Monster::Random_Money() {
    Ingame_Manager* im = ingame_manager;
    if (money) im->Money = saturating_add(im->Money, balance::hit_money);
    if (demoney && im->Money > 0) im->Money -= balance::hit_money;
    im->Save_Money();
}

void Monster::Death() {
    if (!object().active_self()) return;  // already back in the pool
    Ingame_Manager* im = ingame_manager;
    im->OP_Parents->give_back(im->OP_Parents->Monster_OP, object());
    auto& list = im->Monster_List;
    if (auto it = std::find(list.begin(), list.end(), ObjectRef(&object())); it != list.end()) list.erase(it);
    object().set_local_position(Vec3{});
    --im->Current_Monster;
    im->Game_End();
    im->Life_Setting();
    show_number(im->Current_Monster_Text, services().texts().text("match.enemy"), im->Current_Monster);
}

void Monster::Get_Money() {
    Ingame_Manager* im = ingame_manager;
    if (int k = level_of_name(object().name()); k > 0) {
        im->Money = saturating_add(im->Money, balance::kill_pay(k));
        im->Save_Money();
    }
}

}  // namespace nr
