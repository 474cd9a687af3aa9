#pragma once
#include <array>
#include <vector>

#include "content/assets.hpp"
#include "content/map_file.hpp"
#include "game/data/tower_kinds.hpp"
#include "platform/vec.hpp"

namespace nr {

class Scene;
class SceneObject;
class SceneServices;
class Label;
class Game_Manager;
class Ingame_Manager;
class Exit;
class Language;
class Select_Map;
class Object_Pooling;
class Runner;
class SpeedAndPause;

/// What the screen builders (content/screen_list.inc) share while the main scene is built: the controllers to wire, the
/// screens made so far and the map data. Only lives during build_main_scene.
struct SceneParts {
    /// The scene being built.
    Scene& scene;
    /// Its services (pictures, texts, settings), for builders that make no root objects.
    SceneServices& services;
    /// Where the files are.
    const Assets& assets;
    /// The maps in map-number order (assets/maps/maps.json).
    std::vector<MapData> maps;

    /// The shell controller.
    Game_Manager* game_manager = nullptr;
    /// The match controller.
    Ingame_Manager* ingame_manager = nullptr;
    /// The back key (on the shell controller's object).
    Exit* exit = nullptr;
    /// The texts (on the shell controller's object).
    Language* language = nullptr;
    /// The map buttons' component (on the map-selection screen).
    Select_Map* select_map = nullptr;
    /// The pools (on the pool object).
    Object_Pooling* pools = nullptr;
    /// The frame loop the speed and pause buttons drive (none in tests that step frames themselves).
    Runner* runner = nullptr;
    /// The speed and pause buttons' component (top bar of the match screen).
    SpeedAndPause* speed_and_pause = nullptr;

    /// Root of the screens (1080 x 1920).
    SceneObject* canvas = nullptr;
    /// Inactive root of every template.
    SceneObject* templates = nullptr;
    /// The main menu screen.
    SceneObject* menu = nullptr;
    /// The map-selection screen.
    SceneObject* select_map_ui = nullptr;
    /// The match screen.
    SceneObject* ingame = nullptr;
    /// The tower-building buttons, indexed by TowerKind.
    std::array<SceneObject*, tower_kind_count> tower_buttons{};
    /// The stat buttons, indexed by TowerKind.
    std::array<SceneObject*, tower_kind_count> stat_buttons{};

    /// The six translated labels in text-index order.
    std::array<Label*, 6> texts{};
    /// The language button's label.
    Label* lan_button = nullptr;
};

/// Monster, shot, beam, strike and tower templates under parts.templates (templates.cpp).
void build_templates(SceneParts& parts);
/// The pool object with its holder, wired to the templates (pools.cpp).
void build_pools(SceneParts& parts);
// The screens' builders are listed in content/screen_list.inc.
/// Every map's road and place parents under `ingame`, in map-number order (maps.cpp).
void build_maps(SceneParts& parts, SceneObject& ingame);
/// A small picture of `map`'s road inside `holder`, scaled to `size` (maps.cpp).
void build_map_preview(SceneObject& holder, const MapData& map, Vec2 size);

}  // namespace nr
