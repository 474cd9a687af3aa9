#pragma once
#include <array>
#include <string_view>

namespace nr {

/// How the scene shows one tower kind, in catalogue order.
struct TowerKindLook {
    /// The catalogue name ("Wood Tower"): names the building and stat buttons.
    std::string_view name;
    /// The short caption on buttons ("Wood").
    std::string_view caption;
    /// Picture path of the tower.
    std::string_view picture;
    /// Name of the template object ("wood_Tower").
    std::string_view template_name;
    /// Shot kind ("Wood_Shot").
    std::string_view shot;
    /// Picture path of its shot.
    std::string_view shot_picture;
    /// Radius of its range trigger in canvas units; 0 for the beam towers, which need none.
    float range;
    /// Price shown on its building button (the catalogue's).
    int price;
};

/// The eleven kinds. Ranges give each kind a role: bomb outranges everything (artillery), stone
/// and the three special shooters reach far, wood and water are mid-range rapid fire, snow and
/// fire are short-range area towers that want to sit right on the road.
inline constexpr std::array<TowerKindLook, 11> tower_kinds{{
    {"Wood Tower", "Wood", "Image/Tower/Wood", "wood_Tower", "Wood_Shot", "Image/Shot/Wood", 260.0f, 100},
    {"Stone Tower", "Stone", "Image/Tower/Stone", "stone_Tower", "Stone_Shot", "Image/Shot/Stone", 300.0f, 350},
    {"Snow Tower", "Snow", "Image/Tower/Snow", "snow_Tower", "Snow_Shot", "Image/Shot/Snow", 240.0f, 1000},
    {"Water Tower", "Water", "Image/Tower/Water", "water_Tower", "Water_Shot", "Image/Shot/Water", 280.0f, 2000},
    {"Fire Tower", "Fire", "Image/Tower/Fire", "fire_Tower", "Fire_Shot", "Image/Shot/Fire", 220.0f, 5000},
    {"Laser Tower", "Laser", "Image/Tower/Laser", "laser_Tower", "Laser_Shot", "Image/Shot/Laser", 0.0f, 6000},
    {"Bomb Tower", "Bomb", "Image/Tower/Bomb", "bomb_Tower", "Bomb_Shot", "Image/Shot/Bomb", 340.0f, 7000},
    {"Lightning Tower", "Lightning", "Image/Tower/Lightning", "lightning_Tower", "Lightning_Shot",
     "Image/Shot/Lightning", 0.0f, 9000},
    {"Random Tower", "Random", "Image/Tower/Random", "random_Tower", "Random_Shot", "Image/Shot/Random", 300.0f,
     15000},
    {"Half Tower", "Half", "Image/Tower/Half", "half_Tower", "Half_Shot", "Image/Shot/Half", 300.0f, 35000},
    {"Money Tower", "Money", "Image/Tower/Money", "money_Tower", "Money_Shot", "Image/Shot/Money", 280.0f, 70000},
}};

}  // namespace nr
