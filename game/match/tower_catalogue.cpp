// The tower catalogue of Ingame_Manager: eleven kinds from fixed base values plus the stored
// upgrades.
#include "game/match/ingame_manager.hpp"
#include "game/data/saturating.hpp"
#include "game/data/stored_reads.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

struct BaseEntry {
    const char* name;
    int price;
    float speed;
    int power;
    const char* power_key;  // added to power; null when none
    const char* speed_key;  // subtracted from speed; null when none
    ObjectRef Ingame_Manager::*tower;
    const char* shot;
};

// Index order is fixed: every reader relies on it.
const BaseEntry catalogue[] = {
    {"Wood Tower", 100, 0.5f, 60, "wood_power", nullptr, &Ingame_Manager::wood_Tower, "Wood_Shot"},
    {"Stone Tower", 350, 1.0f, 350, "stone_power", nullptr, &Ingame_Manager::stone_Tower, "Stone_Shot"},
    {"Snow Tower", 1000, 3.0f, 0, nullptr, nullptr, &Ingame_Manager::snow_Tower, "Snow_Shot"},
    {"Water Tower", 2000, 0.2f, 350, "water_power", nullptr, &Ingame_Manager::water_Tower, "Water_Shot"},
    {"Fire Tower", 5000, 2.0f, 20, "fire_power", nullptr, &Ingame_Manager::fire_Tower, "Fire_Shot"},
    {"Laser Tower", 6000, 0.0f, 100, "laser_power", nullptr, &Ingame_Manager::laser_Tower, "Laser_Shot"},
    {"Bomb Tower", 7000, 2.0f, 10000, "bomb_power", nullptr, &Ingame_Manager::bomb_Tower, "Bomb_Shot"},
    {"Lightning Tower", 9000, 1.75f, 5000, "lightning_power", nullptr, &Ingame_Manager::lightning_Tower,
     "Lightning_Shot"},
    {"Random Tower", 15000, 4.0f, 0, nullptr, "random_speed", &Ingame_Manager::random_Tower, "Random_Shot"},
    {"Half Tower", 35000, 3.0f, 10, nullptr, "half_speed", &Ingame_Manager::half_Tower, "Half_Shot"},
    {"Money Tower", 70000, 1.0f, 0, nullptr, "money_speed", &Ingame_Manager::money_Tower, "Money_Shot"},
};

}  // namespace

void Ingame_Manager::Tower_Setting() {
    const Settings& s = scene().settings();
    // The callers empty the list first; emptying it here too keeps a rebuild at eleven records.
    Tower_List.clear();
    for (std::size_t i = 0; i < std::size(catalogue); ++i) {
        const BaseEntry& e = catalogue[i];
        Tower_List.emplace_back();
        Tower_Information& t = Tower_List[i];
        t.Name(e.name);
        t.Price(e.price);
        t.Speed(e.speed_key ? e.speed - stored_float_stat(s, e.speed_key) : e.speed);
        t.Power(e.power_key ? saturating_add(e.power, s.get_int(e.power_key, 0)) : e.power);
        t.Tower(this->*e.tower);
        t.Shot(e.shot);
    }
}

}  // namespace nr
