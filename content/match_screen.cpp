// The match screen: the maps, the top bar (money, life, level, start / enemy count, Auto,
// menu), the bottom panels (building, buying, information) and the dialogs over the map.
#include <string>

#include "content/need.hpp"
#include "content/affordability_look.hpp"
#include "content/build_range_preview.hpp"
#include "content/fight_effects_layer.hpp"
#include "content/first_game_guide.hpp"
#include "content/keep_on_top.hpp"
#include "content/forecast_view.hpp"
#include "content/place_offer_look.hpp"
#include "content/next_wave_preview.hpp"
#include "content/number_fit.hpp"
#include "content/selection_mark.hpp"
#include "content/speed_and_pause.hpp"
#include "content/scene_parts.hpp"
#include "content/kind_grid.hpp"
#include "content/tower_facts.hpp"
#include "content/ui_kit.hpp"
#include "game/data/kind_texts.hpp"
#include "content/unlock_offer_look.hpp"
#include "content/wave_banner.hpp"
#include "game/data/balance.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/match/range_ring.hpp"
#include "game/shell/game_manager.hpp"
#include "platform/button.hpp"
#include "platform/runner.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

constexpr Color bar_colour{14, 18, 32, 238};
constexpr Color bar_edge{255, 206, 84, 255};
// The bottom panels sit under the next-wave strip, in the lower 380 units of the 440 bar.
constexpr Pos panels_centre{0.0f, -28.0f};

Label* label_of(SceneObject& o) { return o.get_component<Label>(); }

ObjectRef hide_on_click(SceneObject& button, SceneObject& target) {
    ObjectRef t = target.ref();
    button_of(button).on_click([t] { set_active(t, false); });
    return t;
}

// Left to right: money over life, level, start (the enemy count while a wave runs), speed,
// pause, Auto and menu. Every button is at least 110 x 110, the smallest comfortable touch.
void build_top_bar(SceneParts& p, SceneObject& ingame) {
    Ingame_Manager* im = p.ingame_manager;
    SceneObject& bar = make_node(ingame, "Top_Bar", Pos{0.0f, 880.0f});
    set_draw_layer(bar, layer::panels);
    make_image(bar, "Bar", "", Size{1080.0f, 160.0f}, Pos{}, bar_colour).get_component<Image>()->pointer_target = true;
    make_image(bar, "Edge", "", Size{1080.0f, 4.0f}, Pos{0.0f, -80.0f}, bar_edge);

    make_image(bar, "Coin", "Image/UI/Coin", Size{48.0f, 48.0f}, Pos{-502.0f, 36.0f});
    SceneObject& money = make_label(bar, "Money_Text", std::to_string(balance::starting_money), Size{186.0f, 60.0f}, Pos{-381.0f, 36.0f},
                                    {.size = 40.0f, .color = palette::gold, .align = TextAlign::Left});
    im->Money_Text = label_of(money);
    money.add_component<NumberFit>().largest = 40.0f;
    make_image(bar, "Heart", "Image/UI/Heart", Size{46.0f, 46.0f}, Pos{-502.0f, -36.0f});
    im->Life_Text = label_of(make_label(bar, "Life_Text", std::to_string(balance::starting_life), Size{186.0f, 60.0f}, Pos{-381.0f, -36.0f},
                                        {.size = 40.0f, .align = TextAlign::Left}));
    im->Current_Level_Text = label_of(make_label(bar, "Current_Level_Text", "Lv 1", Size{136.0f, 70.0f},
                                                 Pos{-218.0f, 0.0f}, {.size = 46.0f, .color = palette::gold}));

    // One slot: the start button between waves, the enemy count while one runs.
    const Pos slot{-45.0f, 0.0f};
    SceneObject& start = make_button(bar, "Start_Btn", "button.start", "Image/UI/Button", Size{200.0f, 110.0f}, slot, 44.0f);
    button_of(start).on_click([im] { im->Click_Start(); });
    im->Start_Btn = start.ref();
    SceneObject& attack = make_image(bar, "Attact_Active_UI", "Image/UI/Button_Red", Size{200.0f, 110.0f}, slot);
    make_image(attack, "Bat", "Image/UI/Bat", Size{66.0f, 44.0f}, Pos{-86.0f, 44.0f});
    attack.set_active(false);
    im->Attact_Active_UI = attack.ref();
    SceneObject& enemies = make_label(bar, "Current_Monster_Text", "Enemy  0", Size{190.0f, 60.0f}, slot,
                                      {.size = 32.0f, .outline = true});
    enemies.set_active(false);
    im->Current_Monster_Text = label_of(enemies);

    SceneObject& speed = make_button(bar, "Speed_Btn", "match.speed", "Image/UI/Button_Blue", Size{110.0f, 110.0f},
                                     Pos{125.0f, 0.0f}, 44.0f);
    SceneObject& pause = make_button(bar, "Pause_Btn", "match.pause", "Image/UI/Button_Blue", Size{110.0f, 110.0f},
                                     Pos{240.0f, 0.0f}, 44.0f);

    SceneObject& auto_btn = make_node(bar, "Auto_Btn", Size{110.0f, 110.0f}, Pos{355.0f, 0.0f});
    auto_btn.add_component<Button>().on_click([im] { im->Click_Auto_Btn(); });
    SceneObject& auto_image = make_image(auto_btn, "Auto_Image", "Image/UI/Auto_OFF", Size{110.0f, 110.0f}, Pos{});
    im->Auto_Btn = auto_btn.ref();
    im->Auto_Image = auto_image.get_component<Image>();
    im->Auto_ON = p.services.resources().load_picture("Image/UI/Auto_ON");
    im->Auto_OFF = p.services.resources().load_picture("Image/UI/Auto_OFF");

    // Does what the back key does on the match screen: back to the menu between waves.
    SceneObject& menu_btn = make_button(bar, "Go_Menu_Btn", "match.menu", "Image/UI/Button_Blue", Size{110.0f, 110.0f},
                                        Pos{470.0f, 0.0f}, 26.0f);
    Game_Manager* gm = p.game_manager;
    button_of(menu_btn).on_click([gm] { gm->go_back(); });
    im->Go_Menu_Btn = menu_btn.ref();

    // Speed and pause are the player's, not the game's: on an object of their own, always
    // active, so it sees the match screen go and lifts the pause.
    SceneObject& clock = make_root(p.scene, "Speed_And_Pause");
    auto& sp = clock.add_component<SpeedAndPause>();
    sp.runner = p.runner;
    sp.match = p.ingame;
    sp.speed_text = &need<Label>(speed, "Text");
    sp.pause_text = &need<Label>(pause, "Text");
    SpeedAndPause* c = &sp;
    button_of(speed).on_click([c] { c->Click_Speed(); });
    button_of(pause).on_click([c] { c->Click_Pause(); });
    p.speed_and_pause = &sp;
}

void build_tower_panel(SceneParts& p, SceneObject& bottom, Image* tower_image) {
    Ingame_Manager* im = p.ingame_manager;
    SceneObject& ui = make_node(bottom, "Tower_UI", panels_centre);
    auto& afford = ui.add_component<AffordabilityLook>();
    afford.ingame = im;
    for (std::size_t i = 0; i < tower_kind_count; ++i) {
        const TowerKindRow& k = tower_kinds[i];
        // Two rows fit the panel; more kinds make longer, smaller rows.
        const GridCell cell = kind_grid_cell(i, tower_kind_count, {177.0f, 186.0f}, {1070.0f, 380.0f});
        const float s = cell.scale;
        SceneObject& b = make_button(ui, std::string(k.name), "", "Image/UI/Panel", Size{165.0f, 176.0f} * s, Pos{cell.pos});
        // Children 0, 1, 2: icon, caption, price; child 3 the lock that unlocking removes.
        make_image(b, "Icon", k.picture, Size{88.0f, 88.0f} * s, Pos{0.0f, 30.0f} * s);
        make_text(b, "Caption", kind_text_key(k.name, "caption"), Size{158.0f, 34.0f} * s, Pos{0.0f, -32.0f} * s,
                  {.size = 26.0f * s});
        SceneObject& price = make_label(b, "Price", std::to_string(k.price), Size{112.0f, 34.0f} * s,
                                        Pos{20.0f, -64.0f} * s,
                                        {.size = 28.0f * s, .color = palette::gold, .align = TextAlign::Left});
        make_image(price, "Coin", "Image/UI/Coin", Size{28.0f, 28.0f} * s, Pos{-74.0f, 0.0f} * s);
        SceneObject& lock = make_image(b, "Locked", "", Size{165.0f, 176.0f} * s, Pos{}, Color{8, 10, 20, 160});
        make_image(lock, "Padlock", "Image/Tower/Locked", Size{76.0f, 76.0f} * s, Pos{0.0f, 20.0f} * s);
        lock.set_active(!k.open_from_start);
        Button& btn = button_of(b);
        btn.interactable = k.open_from_start;
        btn.on_click([im] { im->Install_Tower(); });
        // The information panel shows the kind's picture; the game itself only tints it.
        Picture pic = p.services.resources().load_picture(k.picture);
        btn.on_click([tower_image, pic](SceneObject&) { tower_image->picture = pic; });
        p.tower_buttons[i] = &b;
        afford.entries.push_back({b.ref(), &need<Image>(b, "Icon"), label_of(price), i,
                                  price.local_position()});
    }
    im->Tower_UI = ui.ref();
    AffordabilityLook* look = &afford;
    im->on_refused = [look](const SceneObject* pressed) { look->shake(pressed); };
}

void build_buy_panel(SceneParts& p, SceneObject& bottom) {
    Ingame_Manager* im = p.ingame_manager;
    SceneObject& ui = make_node(bottom, "UnRock_UI", panels_centre);
    make_image(ui, "Place_Icon", "Image/Place/Rock", Size{150.0f, 150.0f}, Pos{-410.0f, 20.0f});
    Label* title = label_of(make_text(ui, "Title", "buy.title", Size{560.0f, 56.0f}, Pos{-30.0f, 110.0f},
                                      {.size = 40.0f, .align = TextAlign::Left}));
    make_image(ui, "Coin", "Image/UI/Coin", Size{64.0f, 64.0f}, Pos{-280.0f, 10.0f});
    im->place_Price_Text = label_of(make_label(ui, "place_Price_Text", std::to_string(balance::rock_place_price), Size{300.0f, 84.0f}, Pos{-80.0f, 10.0f},
                                               {.size = 66.0f, .color = palette::gold, .align = TextAlign::Left}));
    SceneObject& buy = make_button(ui, "Buy_Btn", "buy.button", "Image/UI/Button", Size{300.0f, 140.0f}, Pos{360.0f, 20.0f}, 56.0f);
    button_of(buy).on_click([im] { im->Buy_Place(); });
    auto& offer = ui.add_component<PlaceOfferLook>();
    offer.ingame = im;
    offer.buy = buy.ref();
    offer.title = title;
    offer.hint = label_of(make_text(ui, "Hint", "buy.hint", Size{1000.0f, 44.0f}, Pos{0.0f, -150.0f},
                                    {.size = 32.0f, .color = palette::muted}));
    ui.set_active(false);
    im->UnRock_UI = ui.ref();
}

Image* build_info_panel(SceneParts& p, SceneObject& bottom) {
    Ingame_Manager* im = p.ingame_manager;
    SceneObject& ui = make_node(bottom, "Tower_Information_UI", panels_centre);
    SceneObject& frame = make_image(ui, "Tower_Image_Parents", "Image/UI/Panel", Size{190.0f, 190.0f}, Pos{-410.0f, 30.0f});
    SceneObject& image = make_image(frame, "Tower_Image", "", Size{150.0f, 150.0f}, Pos{});
    auto left = [](float size, Color c = palette::text) {
        return TextStyle{.size = size, .color = c, .align = TextAlign::Left};
    };
    // Name, what the kind does, then two columns: power and range, speed and damage per second.
    im->Tower_Name_Text = label_of(make_label(ui, "Tower_Name_Text", "", Size{560.0f, 56.0f}, Pos{-10.0f, 150.0f},
                                              left(44.0f, palette::gold)));
    Label* about = label_of(make_label(ui, "Tower_About_Text", "", Size{530.0f, 40.0f}, Pos{-25.0f, 104.0f},
                                       left(28.0f, palette::muted)));
    im->Tower_Power_Text = label_of(make_label(ui, "Tower_Power_Text", "", Size{270.0f, 42.0f}, Pos{-155.0f, 60.0f}, left(28.0f)));
    im->Tower_Speed_Text = label_of(make_label(ui, "Tower_Speed_Text", "", Size{262.0f, 42.0f}, Pos{128.0f, 60.0f}, left(28.0f)));
    Label* range = label_of(make_label(ui, "Tower_Range_Text", "", Size{270.0f, 42.0f}, Pos{-155.0f, 16.0f}, left(28.0f)));
    Label* damage = label_of(make_label(ui, "Tower_Damage_Text", "", Size{262.0f, 42.0f}, Pos{128.0f, 16.0f}, left(28.0f)));
    make_text(ui, "Sell_Caption", "info.sells_for", Size{170.0f, 48.0f}, Pos{-205.0f, -44.0f}, left(32.0f, palette::muted));
    make_image(ui, "Coin", "Image/UI/Coin", Size{42.0f, 42.0f}, Pos{-90.0f, -44.0f});
    im->Tower_Sell_Text = label_of(make_label(ui, "Tower_Sell_Text", "", Size{240.0f, 48.0f}, Pos{62.0f, -44.0f},
                                              left(36.0f, palette::gold)));
    auto& facts = ui.add_component<TowerFacts>();
    facts.ingame = im;
    facts.about = about;
    facts.range = range;
    facts.damage = damage;
    if (p.runner) facts.physics_step = p.runner->physics_step();
    SceneObject& sell = make_button(ui, "Sell_Btn", "info.sell", "Image/UI/Button_Red", Size{260.0f, 140.0f}, Pos{380.0f, 30.0f}, 54.0f);
    button_of(sell).on_click([im] { im->Click_Sell_Btn(); });
    make_text(ui, "Hint", "info.hint", Size{1000.0f, 44.0f}, Pos{0.0f, -150.0f},
               {.size = 32.0f, .color = palette::muted});
    ui.set_active(false);
    im->Tower_Information_UI = ui.ref();
    im->Tower_Image_Parents = frame.ref();
    im->Tower_Image = image.ref();
    return image.get_component<Image>();
}

// The wave forecast: its button at the right end of the next-wave strip (over the map's empty
// bottom-right corner, which no map puts a place in), its outcome on a strip over the map's foot.
void build_forecast(SceneParts& p, SceneObject& bottom) {
    SceneObject& btn = make_button(bottom, "Forecast_Btn", "forecast.button", "Image/UI/Button_Blue", Size{110.0f, 110.0f},
                                   Pos{470.0f, 200.0f}, 26.0f);
    SceneObject& strip = make_toast(bottom, "Forecast_Panel", Size{1000.0f, 70.0f}, Pos{0.0f, 262.0f});
    SceneObject& line = make_label(strip, "Forecast_Text", "", Size{960.0f, 60.0f}, Pos{}, {.size = 36.0f, .color = palette::gold});
    strip.set_active(false);
    // The outcome comes in from the worker threads a few frames after the tap, as fast as the
    // machine is: a replay checks the game, not when the line came.
    strip.set_in_game_state(false);
    auto& view = bottom.add_component<ForecastView>();
    view.ingame = p.ingame_manager;
    view.runner = p.runner;
    view.assets = p.assets;
    view.button = btn.ref();
    view.panel = strip.ref();
    view.text = label_of(line);
    ForecastView* v = &view;
    button_of(btn).on_click([v] { v->Click_Forecast(); });
}

void build_bottom(SceneParts& p, SceneObject& ingame) {
    SceneObject& bottom = make_node(ingame, "Bottom_Bar", Pos{0.0f, -740.0f});
    set_draw_layer(bottom, layer::panels);
    make_image(bottom, "Bar", "", Size{1080.0f, 440.0f}, Pos{}, bar_colour)
        .get_component<Image>()->pointer_target = true;
    make_image(bottom, "Edge", "", Size{1080.0f, 4.0f}, Pos{0.0f, 220.0f}, bar_edge);
    // The strip under the map: what the next wave brings, while none runs.
    SceneObject& next = make_label(bottom, "Next_Wave_Text", "", Size{1000.0f, 48.0f}, Pos{0.0f, 190.0f},
                                   {.size = 34.0f, .color = palette::muted});
    auto& preview = next.add_component<NextWavePreview>();
    preview.ingame = p.ingame_manager;
    preview.text = label_of(next);
    build_forecast(p, bottom);
    Image* tower_image = build_info_panel(p, bottom);
    build_tower_panel(p, bottom, tower_image);
    build_buy_panel(p, bottom);

    // A tower pressed on the map shows its own picture in the information panel.
    Ingame_Manager& im = *p.ingame_manager;
    for (ObjectRef t : im.tower_templates)
        need<Button>(need(t, "Ingame_Manager::tower_templates")).on_click([tower_image](SceneObject& self) {
            if (auto* img = self.get_component<Image>()) tower_image->picture = img->picture;
        });
}

// A dialog over the map: a dim backdrop and a panel centred over the map area.
SceneObject& make_dialog(SceneObject& parent, std::string name, Size panel_size, SceneObject*& panel) {
    SceneObject& d = make_node(parent, std::move(name));
    make_dim(d);
    panel = &make_panel(d, "Panel", panel_size, Pos{0.0f, 140.0f});
    return d;
}

void build_dialogs(SceneParts& p, SceneObject& ingame) {
    Ingame_Manager* im = p.ingame_manager;
    Game_Manager* gm = p.game_manager;
    SceneObject& layer = make_node(ingame, "Dialogs");
    layer.add_component<KeepOnTop>();
    set_draw_layer(layer, layer::panels);

    // Over the map and the monsters, under every dialog; presses go through it to the map.
    SceneObject& paused = make_toast(layer, "Paused_Banner", Size{640.0f, 210.0f}, Pos{0.0f, 140.0f});
    make_text(paused, "Title", "pause.title", Size{600.0f, 110.0f}, Pos{0.0f, 30.0f},
               {.size = 84.0f, .color = palette::gold, .outline = true});
    SceneObject& paused_hint = make_text(paused, "Hint", "pause.hint", Size{600.0f, 50.0f}, Pos{0.0f, -62.0f},
               {.size = 34.0f, .color = palette::muted});
    paused.set_active(false);
    if (p.speed_and_pause) {
        p.speed_and_pause->paused_banner = paused.ref();
        p.speed_and_pause->paused_hint = label_of(paused_hint);
    }

    // A cleared wave: a short banner high over the map, out of the way of the places' panel.
    SceneObject& cleared = make_toast(layer, "Wave_Banner", Size{640.0f, 190.0f}, Pos{0.0f, 520.0f});
    make_text(cleared, "Title", "wave.cleared", Size{600.0f, 90.0f}, Pos{0.0f, 32.0f},
              {.size = 64.0f, .color = palette::gold, .outline = true});
    SceneObject& next_level = make_label(cleared, "Level", "", Size{600.0f, 56.0f}, Pos{0.0f, -48.0f}, {.size = 42.0f});
    auto& banner = cleared.add_component<WaveBanner>();
    banner.level_text = label_of(next_level);
    cleared.set_active(false);
    WaveBanner* b = &banner;
    im->on_wave_cleared = [b](int level) { b->show(level); };

    SceneObject& toast = make_toast(layer, "Null_Place_Text", Size{920.0f, 130.0f}, Pos{0.0f, 140.0f});
    auto& toast_text = toast.add_component<Label>();
    toast_text.font_size = 40.0f;
    toast_text.color = palette::text;
    toast.set_active(false);
    im->Null_Place_Text = &toast_text;
    p.texts[5] = &toast_text;

    SceneObject* panel = nullptr;
    SceneObject& sell = make_dialog(layer, "Sell_Tower_UI", Size{820.0f, 660.0f}, panel);
    make_text(*panel, "Title", "sell.title", Size{760.0f, 90.0f}, Pos{0.0f, 230.0f},
               {.size = 60.0f, .color = palette::gold, .outline = true});
    make_image(*panel, "Frame", "Image/UI/Panel", Size{210.0f, 210.0f}, Pos{0.0f, 70.0f});
    SceneObject& sell_image = make_image(*panel, "Sell_Tower_Image", "", Size{170.0f, 170.0f}, Pos{0.0f, 70.0f});
    Image* sell_img = sell_image.get_component<Image>();
    Label* refund = label_of(make_label(*panel, "Refund_Text", "", Size{760.0f, 56.0f}, Pos{0.0f, -85.0f},
                                        {.size = 44.0f, .color = palette::gold}));
    button_of(make_button(*panel, "Sell_OK_Btn", "sell.ok", "Image/UI/Button_Red", Size{330.0f, 140.0f}, Pos{-185.0f, -205.0f}))
        .on_click([im] { im->Sell_Tower(); });
    hide_on_click(make_button(*panel, "Sell_Cancel_Btn", "button.cancel", "Image/UI/Button_Blue", Size{330.0f, 140.0f},
                              Pos{185.0f, -205.0f}),
                  sell);
    sell.set_active(false);
    im->Sell_Tower_UI = sell.ref();
    im->Sell_Tower_Image = sell_img;
    // The sell button opens the dialog; the dialog shows the same picture as the panel.
    Image* from = &need<Image>(need(im->Tower_Image, "Ingame_Manager::Tower_Image"));
    button_of(need(*p.ingame, "Bottom_Bar/Tower_Information_UI/Sell_Btn"))
        .on_click([from, sell_img, refund, im] {
            sell_img->picture = from->picture;
            // What the sale pays, as the information panel worked it out.
            show_text(refund, "sell.refund", {std::to_string(im->Sell_Price)});
        });

    SceneObject& unlock = make_dialog(layer, "UnRock_Tower_UI", Size{860.0f, 780.0f}, panel);
    make_text(*panel, "Title", "unlock.title", Size{780.0f, 100.0f}, Pos{0.0f, 300.0f},
               {.size = 72.0f, .color = palette::gold, .outline = true});
    make_image(*panel, "Frame", "Image/UI/Panel", Size{240.0f, 240.0f}, Pos{0.0f, 110.0f});
    SceneObject& offer = make_image(*panel, "unrock_Tower_Image", "", Size{200.0f, 200.0f}, Pos{0.0f, 110.0f});
    SceneObject& offer_name = make_label(*panel, "Offer_Name", "", Size{780.0f, 70.0f}, Pos{0.0f, -45.0f},
                                         {.size = 52.0f, .outline = true});
    make_text(*panel, "Text", "unlock.text", Size{760.0f, 110.0f},
               Pos{0.0f, -135.0f}, {.size = 36.0f, .color = palette::muted});
    button_of(make_button(*panel, "UnRock_Btn", "unlock.button", "Image/UI/Button", Size{400.0f, 140.0f}, Pos{0.0f, -285.0f}))
        .on_click([im] { im->UnRock_Tower(); });
    auto& look = unlock.add_component<UnlockOfferLook>();
    look.picture = offer.get_component<Image>();
    look.name = label_of(offer_name);
    for (const MapData& map : p.maps) look.offers.push_back(map.unlock);
    unlock.set_active(false);
    im->UnRock_Tower_UI = unlock.ref();
    im->unrock_Tower_Image = offer.get_component<Image>();

    SceneObject& fail = make_dialog(layer, "Fail_Game_UI", Size{920.0f, 720.0f}, panel);
    make_text(*panel, "Title", "defeat.title", Size{820.0f, 120.0f}, Pos{0.0f, 250.0f},
               {.size = 90.0f, .color = palette::danger, .outline = true});
    p.texts[4] = label_of(make_label(*panel, "Text", "", Size{820.0f, 180.0f}, Pos{0.0f, 60.0f}, {.size = 46.0f}));
    // The rewarded video comes with the ad service; until then this button does nothing.
    make_button(*panel, "Watch_Btn", "defeat.watch", "Image/UI/Button_Blue", Size{380.0f, 140.0f}, Pos{-205.0f, -205.0f}, 48.0f);
    button_of(make_button(*panel, "No_Btn", "defeat.no", "Image/UI/Button_Red", Size{380.0f, 140.0f}, Pos{205.0f, -205.0f}))
        .on_click([gm] { gm->Click_No_Restart(); });
    fail.set_active(false);
    gm->Fail_Game_UI = fail.ref();

    // The defeat dialog does not hold the match: the monsters still on the road walk on behind it and
    // may lower the life further (and end the wave), which the retry and the stored game rely on.
    if (p.speed_and_pause) p.speed_and_pause->modal_dialogs = {sell.ref(), unlock.ref()};
}

}  // namespace

void build_match_screen(SceneParts& p) {
    SceneObject& ingame = make_node(*p.canvas, "Ingame");
    p.ingame = &ingame;
    make_image(ingame, "Background", "Image/UI/Map_Background", Size{1080.0f, 1920.0f}, Pos{});
    build_maps(p, ingame);
    // The selected place or tower, framed; over the map and its towers.
    SceneObject& selection = make_node(ingame, "Selection");
    SceneObject& frame = make_node(selection, "Selection_Frame");
    make_frame_bars(frame, {136.0f, 136.0f}, 8.0f, palette::gold);
    frame.set_active(false);
    auto& mark = selection.add_component<SelectionMark>();
    mark.ingame = p.ingame_manager;
    mark.frame = frame.ref();
    // Hits, kills and the castle: over the monsters, under the bars and dialogs.
    SceneObject& effects = make_node(ingame, "Fight_Effects");
    set_draw_layer(effects, layer::shots);
    p.ingame_manager->fight_effects = &effects.add_component<FightEffectsLayer>();
    // Over the map and its towers, under the bars and dialogs.
    SceneObject& ring = make_node(ingame, "Range_Ring");
    auto& range_ring = ring.add_component<RangeRing>();
    ring.set_active(false);
    p.ingame_manager->range_ring = &range_ring;
    build_top_bar(p, ingame);
    effects.get_component<FightEffectsLayer>()->life_text = p.ingame_manager->Life_Text;
    build_bottom(p, ingame);
    range_ring.panel = p.ingame_manager->Tower_Information_UI;
    // The ring of the kind held down in the building panel, around the chosen place.
    SceneObject& preview_ring = make_node(ingame, "Build_Range_Ring");
    auto& preview = preview_ring.add_component<RangeRing>();
    preview_ring.set_active(false);
    preview.panel = p.ingame_manager->Tower_UI;
    SceneObject& previewer = make_node(ingame, "Build_Range_Preview");
    auto& pv = previewer.add_component<BuildRangePreview>();
    pv.ingame = p.ingame_manager;
    pv.ring = &preview;
    for (std::size_t i = 0; i < tower_kind_count; ++i) pv.buttons.push_back(p.tower_buttons[i]->ref());
    // The first match's guide: over the map and the bars, under the dialogs.
    SceneObject& guide = make_node(ingame, "First_Game_Guide");
    set_draw_layer(guide, layer::panels);
    SceneObject& marker = make_node(guide, "Guide_Marker");
    make_frame_bars(marker, {150.0f, 150.0f}, 10.0f, palette::gold);
    marker.set_active(false);
    auto& teach = guide.add_component<FirstGameGuide>();
    teach.ingame = p.ingame_manager;
    teach.marker = marker.ref();
    build_dialogs(p, ingame);
    ingame.set_active(false);
}

}  // namespace nr
