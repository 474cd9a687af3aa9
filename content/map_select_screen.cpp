// The map-selection screen: map cards three by three, a page at a time, start and back.
#include <cctype>
#include <string>

#include "content/locked_look.hpp"
#include "content/scene_parts.hpp"
#include "content/map_pages.hpp"
#include "content/ui_kit.hpp"
#include "game/data/kind_texts.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/select_map.hpp"
#include "platform/button.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

constexpr Size card_size{330.0f, 440.0f};
constexpr float card_pitch_x = 350.0f, card_pitch_y = 470.0f;
// Cards three by three; more maps than a page holds turn into pages.
constexpr int card_columns = 3, card_rows = 3;
constexpr int maps_per_page = card_columns * card_rows;
// The label colour that Click_Map gives the cards not chosen.
constexpr Color unchosen_text{35, 32, 32, 255};

// Each difficulty's plate colour.
const char* plate_of(const std::string& difficulty) {
    if (difficulty == "Normal") return "Image/UI/Button_Blue";
    if (difficulty == "Hard") return "Image/UI/Button_Red";
    return "Image/UI/Button";
}

// "Easy 1" ... "Hard 3": the difficulty and the map's place among the maps of that difficulty, in
// the language shown; a map whose difficulty has no text is titled by its name.
void show_title(Label& label, const TextTable& texts, const std::vector<MapData>& maps, std::size_t map) {
    const std::string& d = maps[map].difficulty;
    std::string key = "maps.";
    for (char c : d) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (d.empty() || !texts.has(key)) {
        label.text = maps[map].name;
        return;
    }
    int nth = 1;
    for (std::size_t i = 0; i < map; ++i) nth += maps[i].difficulty == d ? 1 : 0;
    show_text(&label, key, {std::to_string(nth)});
}

SceneObject& build_card(SceneParts& p, SceneObject& parents, int map, ObjectRef highlight, MapPages* pages) {
    const MapData& data = p.maps[static_cast<std::size_t>(map)];
    // Three by three on a page, a row for each difficulty in the shipped maps.
    const int slot = map % maps_per_page;
    const Pos pos{static_cast<float>(slot % card_columns - 1) * card_pitch_x,
                   static_cast<float>(1 - slot / card_columns) * card_pitch_y};
    SceneObject& card = make_image(parents, "Map" + std::to_string(map), "Image/UI/Panel", card_size, pos);
    Button& button = card.add_component<Button>();
    button.interactable = map == 0;

    // Child 0: the name, on a plate in the difficulty's colour (Click_Map recolours this label).
    SceneObject& name = make_image(card, "Name", plate_of(data.difficulty), Size{270.0f, 80.0f}, Pos{-18.0f, 172.0f});
    auto& l = name.add_component<Label>();
    show_title(l, p.services.texts(), p.maps, static_cast<std::size_t>(map));
    l.font_size = 44.0f;
    l.color = unchosen_text;
    l.outline = true;

    // Child 1: a picture of the road and the goal.
    SceneObject& info = make_node(card, "Info");
    SceneObject& preview = make_image(info, "Preview", "Image/UI/Panel", Size{244.0f, 294.0f}, Pos{0.0f, -18.0f});
    build_map_preview(preview, data, {230.0f, 282.0f});
    const bool offers = data.unlock.offers();
    const TowerKindRow* reward = offers ? &row_of(data.unlock.kind) : nullptr;
    SceneObject& goal = make_label(info, "Goal", "", Size{310.0f, 44.0f}, Pos{0.0f, -191.0f}, {.size = 32.0f, .color = palette::gold});
    if (offers)
        show_text(goal.get_component<Label>(), "maps.goal",
                  {std::to_string(data.unlock.level), text_ref(kind_text_key(reward->name, "caption"))});

    // Child 2: the star earned once the map's tower is unlocked; child 3 covers it until then
    // with the tower to be won.
    // A map that offers nothing has neither.
    SceneObject& star = make_image(card, "Star", "Image/UI/Star", Size{76.0f, 76.0f}, Pos{138.0f, 192.0f});
    SceneObject& overlay = make_image(card, "Overlay", offers ? reward->picture : "", Size{76.0f, 76.0f}, Pos{138.0f, 192.0f});
    star.set_active(offers);
    overlay.set_active(offers);

    // Over everything while the card cannot be chosen.
    SceneObject& lock = make_image(card, "Lock", "", card_size, Pos{}, Color{8, 10, 20, 150});
    make_image(lock, "Padlock", "Image/Tower/Locked", Size{120.0f, 120.0f}, Pos{0.0f, -10.0f});
    card.add_component<LockedLook>().cover = lock.ref();

    Select_Map* sm = p.select_map;
    button.on_click([sm] { sm->Click_Map(); });
    // A gold frame behind the chosen card.
    button.on_click([highlight, pages](SceneObject& self) {
        pages->chosen(self.ref());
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

    make_image(ui, "Background", "Image/UI/Background", Size{1080.0f, 1920.0f}, Pos{});
    make_image(ui, "Shade", "", Size{1080.0f, 1920.0f}, Pos{}, Color{0, 0, 0, 110});
    // Narrower when there are pages, so the page arrows sit beside it.
    const bool paged = static_cast<int>(p.maps.size()) > maps_per_page;
    make_text(ui, "Title", "maps.title", Size{paged ? 800.0f : 1000.0f, 100.0f}, Pos{0.0f, 840.0f},
               {.size = 72.0f, .color = palette::gold, .outline = true});

    const Pos grid_pos{0.0f, 60.0f};
    SceneObject& highlight = make_image(ui, "Map_Highlight", "", Size{card_size.x + 24.0f, card_size.y + 24.0f},
                                        grid_pos, palette::gold);
    highlight.set_active(false);
    SceneObject& parents = make_node(ui, "Map_Parents", grid_pos);
    auto& pages = ui.add_component<MapPages>();
    pages.per_page = maps_per_page;
    pages.highlight = highlight.ref();
    for (int m = 0; m < static_cast<int>(p.maps.size()); ++m)
        pages.cards.push_back(build_card(p, parents, m, highlight.ref(), &pages).ref());
    p.select_map->Map_Parents = parents.ref();

    // The page arrows beside the title, only when the maps need more than one page.
    if (paged) {
        MapPages* pg = &pages;
        button_of(make_button(ui, "Prev_Page_Btn", "maps.prev", "Image/UI/Button_Blue", Size{110.0f, 110.0f}, Pos{-470.0f, 840.0f}, 56.0f))
            .on_click([pg] { pg->prev_page(); });
        button_of(make_button(ui, "Next_Page_Btn", "maps.next", "Image/UI/Button_Blue", Size{110.0f, 110.0f}, Pos{470.0f, 840.0f}, 56.0f))
            .on_click([pg] { pg->next_page(); });
        pages.page_text = make_label(ui, "Page_Text", "1 / 1", Size{240.0f, 40.0f}, Pos{0.0f, 770.0f},
                                     {.size = 30.0f, .color = palette::muted})
                              .get_component<Label>();
    }
    // Does what the back key does here.
    button_of(make_button(ui, "Back_Btn", "button.back", "Image/UI/Button_Blue", Size{440.0f, 150.0f}, Pos{-255.0f, -790.0f}, 58.0f))
        .on_click([gm] { gm->go_back(); });
    button_of(make_button(ui, "Game_Start_Btn", "button.start", "Image/UI/Button", Size{440.0f, 150.0f}, Pos{255.0f, -790.0f}, 58.0f))
        .on_click([gm] { gm->Game_Start_Btn(); });
    ui.set_active(false);
}

}  // namespace nr
