#pragma once
#include <vector>

#include "content/assets.hpp"

namespace nr {

class Game_Manager;
class Ingame_Manager;
class Runner;
class Scene;
struct MapData;

/// Builds the game's one scene into an empty `scene`: the screens under "Canvas" (1080 x 1920),
/// the maps that <assets>/maps/maps.json lists, the templates, the pools and the controllers, with every
/// component field and button bound. Call before the first frame; the frame loop then wakes it.
/// Throws MapFileError (file, field, reason) when the map list or a map file is missing or malformed.
/// `runner` is the frame loop that the match screen's speed and pause buttons drive (without one
/// they only change their looks).
void build_main_scene(Scene& scene, const Assets& assets, Runner* runner = nullptr);
/// The same scene on the maps given instead of the listed ones (already checked, in map-number
/// order): a test that needs a road or a place of its own builds it through the same builders.
void build_main_scene(Scene& scene, const Assets& assets, const std::vector<MapData>& maps, Runner* runner = nullptr);

/// The two controllers of a scene made by build_main_scene, for those who drive or watch it
/// from outside (the autoplay bot, tests, benchmarks). Each scene has its own.
struct MainSceneControllers {
    /// The shell controller (object "Game_Manager").
    Game_Manager& game_manager;
    /// The match controller (object "Ingame_Manager").
    Ingame_Manager& ingame_manager;
};

/// Finds the controllers of `scene`; throws WiringError when it is not a main scene.
MainSceneControllers main_scene_controllers(const Scene& scene);

}  // namespace nr
