// The map-selection screen: a 3 x 3 grid of map cards (Easy, Normal, Hard rows), start and back.
#include <string>

#include "content/locked_look.hpp"
#include "content/scene_parts.hpp"
#include "content/tower_kinds.hpp"
#include "content/ui_kit.hpp"
#include "game/data/kind_texts.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/select_map.hpp"
#include "platform/button.hpp"
#include "platform/local_text.hpp"
#include "platform/scene.hpp"

namespace nr {

namespace {

constexpr Vec2 card_size{330.0f, 440.0f};
constexpr float card_pitch_x = 350.0f, card_pitch_y = 470.0f;
// The label colour that Click_Map gives the cards not chosen.
constexpr Color unchosen_text{35, 32, 32, 255};

struct Difficulty {
    const char* title_key;
    const char* plate;
};
constexpr Difficulty difficulties[3] = {
    {"maps.easy", "Image/UI/Button"}, {"maps.normal", "Image/UI/Button_Blue"}, {"maps.hard", "Image/UI/Button_Red"}};

SceneObject& build_card(SceneParts& p, SceneObject& parents, int map, ObjectRef highlight) {
    const Difficulty& d = difficulties[map / 3];
    const Vec2 pos{static_cast<float>(map % 3 - 1) * card_pitch_x, static_cast<float>(1 - map / 3) * card_pitch_y};
    SceneObject& card = make_image(parents, "Map" + std::to_string(map), "Image/UI/Panel", card_size, pos);
    Button& button = card.add_component<Button>();
    button.interactable = map == 0;

    // Child 0: the name, on a plate in the difficulty's colour (Click_Map recolours this label).
    SceneObject& name = make_image(card, "Name", d.plate, {270.0f, 80.0f}, {-18.0f, 172.0f});
    auto& l = name.add_component<Label>();
    show_text(&l, d.title_key, {std::to_string(map % 3 + 1)});
    l.font_size = 44.0f;
    l.color = unchosen_text;
    l.outline = true;

    // Child 1: a picture of the road and the goal.
    SceneObject& info = make_node(card, "Info");
    SceneObject& preview = make_image(info, "Preview", "Image/UI/Panel", {244.0f, 294.0f}, {0.0f, -18.0f});
    build_map_preview(preview, p.maps[static_cast<std::size_t>(map)], {230.0f, 282.0f});
    const TowerKindLook& reward = tower_kinds[static_cast<std::size_t>(map + 2)];
    make_text(info, "Goal", "maps.goal", {310.0f, 44.0f}, {0.0f, -191.0f}, {.size = 32.0f, .color = palette::gold},
              {std::to_string(10 * (map + 1)), text_ref(kind_text_key(reward.name, "caption"))});

    // Child 2: the star earned once the map's tower is unlocked; child 3 covers it until then
    // with the tower to be won.
    make_image(card, "Star", "Image/UI/Star", {76.0f, 76.0f}, {138.0f, 192.0f});
    make_image(card, "Overlay", reward.picture, {76.0f, 76.0f}, {138.0f, 192.0f});

    // Over everything while the card cannot be chosen.
    SceneObject& lock = make_image(card, "Lock", "", card_size, {}, Color{8, 10, 20, 150});
    make_image(lock, "Padlock", "Image/Tower/Locked", {120.0f, 120.0f}, {0.0f, -10.0f});
    card.add_component<LockedLook>().cover = lock.ref();

    Select_Map* sm = p.select_map;
    button.on_click([sm] { sm->Click_Map(); });
    // A gold frame behind the chosen card.
    button.on_click([highlight](SceneObject& self) {
        SceneObject* h = highlight.get();
        if (!h) return;
        Vec3 c = self.local_position();
        Vec3 base = self.parent() ? self.parent()->local_position() : Vec3{};
        h->set_local_position(base + c);
        h->set_active(true);
    });
    return card;
}

}  // namespace

void build_map_select_screen(SceneParts& p) {
    Game_Manager* gm = p.game_manager;
    SceneObject& ui = make_node(*p.canvas, "Select_Map_UI");
    p.select_map_ui = &ui;
    p.select_map = &ui.add_component<Select_Map>();

    make_image(ui, "Background", "Image/UI/Background", {1080.0f, 1920.0f}, {});
    make_image(ui, "Shade", "", {1080.0f, 1920.0f}, {}, Color{0, 0, 0, 110});
    make_text(ui, "Title", "maps.title", {1000.0f, 100.0f}, {0.0f, 840.0f},
               {.size = 72.0f, .color = palette::gold, .outline = true});

    const Vec2 grid_pos{0.0f, 60.0f};
    SceneObject& highlight = make_image(ui, "Map_Highlight", "", {card_size.x + 24.0f, card_size.y + 24.0f},
                                        grid_pos, palette::gold);
    highlight.set_active(false);
    SceneObject& parents = make_node(ui, "Map_Parents", grid_pos);
    for (int m = 0; m < 9; ++m) build_card(p, parents, m, highlight.ref());
    p.select_map->Map_Parents = parents.ref();

    ObjectRef ui_ref = ui.ref(), menu_ref = p.menu;
    // Does what the back key does here.
    button_of(make_button(ui, "Back_Btn", "button.back", "Image/UI/Button_Blue", {440.0f, 150.0f}, {-255.0f, -790.0f}, 58.0f))
        .on_click([gm, ui_ref, menu_ref] {
            gm->Leave_Select_Map();
            if (SceneObject* o = ui_ref.get()) o->set_active(false);
            if (SceneObject* o = menu_ref.get()) o->set_active(true);
        });
    button_of(make_button(ui, "Game_Start_Btn", "button.start", "Image/UI/Button", {440.0f, 150.0f}, {255.0f, -790.0f}, 58.0f))
        .on_click([gm] { gm->Game_Start_Btn(); });
    ui.set_active(false);
}

}  // namespace nr
