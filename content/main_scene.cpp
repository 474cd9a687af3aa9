#include "content/main_scene.hpp"

#include "content/map_file.hpp"
#include "content/need.hpp"
#include "content/scene_parts.hpp"
#include "content/screens.hpp"
#include "content/ui_kit.hpp"
#include "content/shell_extras.hpp"
#include "content/trigger_layers.hpp"
#include "content/wiring_check.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/sound_effects.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/data/game_text_keys.hpp"
#include "game/data/language.hpp"
#include "game/match/active_manager.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/exit.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/select_map.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"
#include "platform/text_table.hpp"

namespace nr {

namespace {

void set_layer_matrix(PhysicsWorld& physics) { physics.set_layer_mask(trigger_layer::monster, trigger_layer::monster_meets); }

// Room in the trigger engine for every shape the match can have at once, so that no frame of
// play grows its buffers: the monster and shot pools, a tower with its range on every place, the
// road's ends; and pairs for every monster meeting a tenth of the rest.
void reserve_triggers(PhysicsWorld& physics) {
    std::size_t triggers = Object_Pooling::monster_copies + 2 * std::size_t(keys::max_places) + 64;
    for (const TowerKindRow& kind : tower_kinds) triggers += static_cast<std::size_t>(kind.pool_copies);
    physics.reserve(triggers, Object_Pooling::monster_copies * (triggers / 10 + 1));
}

void wire_controllers(SceneParts& p) {
    Game_Manager& gm = *p.game_manager;
    gm.Exit_Manager = p.exit;
    gm.Select_Map_UI = p.select_map_ui;
    gm.Menu = p.menu;
    gm.Ingame = p.ingame;
    gm.ingame_manager = p.ingame_manager;
    gm.select_map = p.select_map;
    gm.OP_Parents = p.pools;
    gm.language = p.language;
    // Warning, Warning_Save_File and Fail_Game_UI are set by the screens that own them.

    Exit& ex = *p.exit;
    ex.Select_Map = p.select_map_ui;
    ex.Menu = p.menu;
    ex.Ingame = p.ingame;
    ex.game_manager = p.game_manager;

    Ingame_Manager& im = *p.ingame_manager;
    im.Ingame = p.ingame;
    im.Menu = p.menu;
    im.game_manager = p.game_manager;
    im.OP_Parents = p.pools;

    // What each map offers, for the offer and for the unlocks that open the controls.
    im.map_unlocks.clear();
    for (const MapData& map : p.maps) im.map_unlocks.push_back(map.unlock);

    // The unlocks open the building, stat and map buttons of the kinds that start locked.
    Active_Manager& ac = *im.Ac_Manager;
    ac.Select_Map_Parents = p.select_map->Map_Parents;
    ac.map_unlocks = im.map_unlocks;
    for (std::size_t k = 0; k < tower_kind_count; ++k) {
        ac.tower_buttons[k] = p.tower_buttons[k];
        ac.stat_buttons[k] = p.stat_buttons[k];
    }

    Language& lan = *p.language;
    lan.Lan_Button = p.lan_button;
    lan.this_Text.assign(p.texts.begin(), p.texts.end());
}

}  // namespace

void build_main_scene(Scene& scene, const Assets& assets, Runner* runner) {
    // Every map is read before anything is built, so a bad file stops start-up at once.
    build_main_scene(scene, assets, load_maps(assets.dir / "maps"), runner);
}

void build_main_scene(Scene& scene, const Assets& assets, const std::vector<MapData>& maps, Runner* runner) {
    SceneParts parts{scene, scene, assets, maps};
    parts.runner = runner;
    // The texts next: every label below takes its text from them, in the language shown.
    scene.texts() = TextTable::load(assets.dir / "text", {"en", "ko"});
    scene.texts().require(game_text_keys());

    set_layer_matrix(scene.physics());
    reserve_triggers(scene.physics());

    // The controllers come first: their components run before the screens' own helpers.
    SceneObject& gm_object = scene.create("Game_Manager");
    parts.game_manager = &gm_object.add_component<Game_Manager>();
    parts.exit = &gm_object.add_component<Exit>();
    parts.language = &gm_object.add_component<Language>();
    SceneObject& im_object = scene.create("Ingame_Manager");
    parts.ingame_manager = &im_object.add_component<Ingame_Manager>();
    parts.ingame_manager->Ac_Manager = &im_object.add_component<Active_Manager>();

    SceneObject& templates = scene.create("Templates");
    templates.set_active(false);
    parts.templates = &templates;
    build_templates(parts);
    // Shots are drawn over the monsters that walk on after them (snow and fire ride on them).
    for (const TowerKindRow& kind : tower_kinds)
        set_draw_layer(need(templates, kind.shot), layer::shots);
    build_pools(parts);

    SceneObject& canvas = scene.create("Canvas");
    canvas.set_size({1080.0f, 1920.0f});
    canvas.add_component<Image>().color = Color{12, 14, 24, 255};
    parts.canvas = &canvas;
    for (ScreenBuilder build : screen_builders()) build(parts);

    wire_controllers(parts);
    // The effects in the order scripts and recordings number them; every button press clicks.
    register_sound_effects(scene.sounds());
    scene.set_click_sound(static_cast<SoundBoard::Id>(Sfx::Button));
    add_shell_extras(scene);
    // A label that asked for a key the table lacks would show the key: stop here instead.
    if (!scene.texts().missing().empty()) {
        std::string keys;
        for (const std::string& k : scene.texts().missing()) keys += " \"" + k + "\"";
        throw TextTableError("the text table has no text for" + keys);
    }
    // Last: every component has what it needs, or start-up stops naming what is missing.
    check_wiring(scene);
}

MainSceneControllers main_scene_controllers(const Scene& scene) {
    return {need<Game_Manager>(scene, "Game_Manager"), need<Ingame_Manager>(scene, "Ingame_Manager")};
}

}  // namespace nr
