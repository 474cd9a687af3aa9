// The main menu: load / new game / stats, language and sound, the overwrite warning, the
// "no saved game" notice, the stat panel; and the back key's exit notice over every screen.
#include <string>

#include "content/need.hpp"
#include "content/locked_look.hpp"
#include "content/menu_choice_look.hpp"
#include "content/scene_parts.hpp"
#include "content/kind_grid.hpp"
#include "content/ui_kit.hpp"
#include "game/data/kind_texts.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/progress/tower_stat.hpp"
#include "game/shell/exit.hpp"
#include "game/shell/game_manager.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

// A small notice: a panel with one line of text in its child "Text".
SceneObject& make_notice(SceneObject& parent, std::string name, Size size, Pos pos, Label*& text) {
    SceneObject& n = make_toast(parent, std::move(name), size, pos);
    // The label is 60 narrower and 20 lower than its notice, so an 820 x 130 notice gets 760 x 110
    // for text. It starts empty, and the caller receives it through the text parameter.
    SceneObject& t = make_label(n, "Text", "", Size{size.x - 60.0f, size.y - 20.0f}, Pos{}, {.size = 40.0f});
    text = t.get_component<Label>();
    return n;
}

// Builds the dialog hidden and hands it to the game manager as Warning. OK is answered by the game
// manager, while Cancel is handled here and only hides the dialog.
void build_warning(SceneParts& p, SceneObject& menu) {
    Game_Manager* gm = p.game_manager;
    SceneObject& w = make_node(menu, "Warning");
    make_dim(w);
    SceneObject& panel = make_panel(w, "Panel", Size{960.0f, 820.0f}, Pos{0.0f, 60.0f});
    // Slots of p.texts are fixed numbers shared by the screens: 0 is the exit notice, 1 and 2 this
    // title and text, 3 the saved-game notice, 4 and 5 belong to the match screen. A reused slot
    // would overwrite another label's pointer.
    p.texts[1] = make_text(panel, "Title", "warning.title", Size{860.0f, 110.0f}, Pos{0.0f, 300.0f},
                            {.size = 72.0f, .color = palette::danger, .outline = true})
                     .get_component<Label>();
    p.texts[2] = make_label(panel, "Text", "", Size{860.0f, 360.0f}, Pos{0.0f, 50.0f}, {.size = 42.0f})
                     .get_component<Label>();
    button_of(make_button(panel, "OK_Btn", "button.ok", "Image/UI/Button_Red", Size{370.0f, 140.0f}, Pos{-205.0f, -280.0f}))
        .on_click([gm] { gm->Warning_OK_Btn(); });
    ObjectRef wr = w.ref();
    // Backs out without touching the saved game.
    button_of(make_button(panel, "Cancel_Btn", "button.cancel", "Image/UI/Button_Blue", Size{370.0f, 140.0f},
                          Pos{205.0f, -280.0f}))
        .on_click([wr] { set_active(wr, false); });
    w.set_active(false);
    gm->Warning = w.ref();
}

// Builds the panel, creates the Tower_Stat component and gives it the labels it works with, then
// adds one button for each kind. The labels come first because need looks them up by name, so a
// renamed label must be renamed in both places.
void build_stat_panel(SceneParts& p, SceneObject& menu) {
    SceneObject& ui = make_node(menu, "Stat_UI");
    make_dim(ui);
    SceneObject& panel = make_panel(ui, "Panel", Size{1010.0f, 1580.0f}, Pos{});
    make_text(panel, "Title", "stats.title", Size{900.0f, 100.0f}, Pos{0.0f, 690.0f},
               {.size = 70.0f, .color = palette::gold, .outline = true});
    make_text(panel, "Stat_Point_Text", "stats.points", Size{900.0f, 70.0f}, Pos{0.0f, 600.0f}, {.size = 46.0f}, {"0"});

    // The selected kind.
    SceneObject& kind = make_node(panel, "Stat_Kind", Pos{0.0f, 0.0f});
    SceneObject& frame = make_image(kind, "Stat_Tower_Frame", "Image/UI/Panel", Size{210.0f, 210.0f}, Pos{-330.0f, 0.0f});
    // Alpha 0 leaves the frame empty while no kind is chosen. The press handlers below change only
    // the picture, never this colour.
    SceneObject& image = make_image(frame, "Stat_Tower_Image", "", Size{170.0f, 170.0f}, Pos{}, Color{255, 255, 255, 0});
    make_text(kind, "Stat_Name_Text", "stats.choose", Size{600.0f, 70.0f}, Pos{110.0f, 100.0f},
               {.size = 48.0f, .color = palette::gold, .align = TextAlign::Left});
    const TextStyle line{.size = 38.0f, .align = TextAlign::Left};
    make_label(kind, "Stat_Power_Text", "", Size{600.0f, 52.0f}, Pos{110.0f, 40.0f}, line);
    make_label(kind, "Stat_Speed_Text", "", Size{600.0f, 52.0f}, Pos{110.0f, -12.0f}, line);
    make_label(kind, "Stat_Used_Text", "", Size{600.0f, 52.0f}, Pos{110.0f, -64.0f}, line);
    make_label(kind, "Stat_Next_Text", "", Size{600.0f, 52.0f}, Pos{110.0f, -116.0f},
               {.size = 38.0f, .color = palette::gold, .align = TextAlign::Left});

    // One stat button a kind, in catalogue order; only the kinds open from the start are usable.
    // A gold frame behind them marks the kind the panel shows.
    const Pos buttons_at{0.0f, 380.0f};
    // Made before the buttons' parent so that it lies behind them. At full scale it is 170 x 195
    // against a 150 x 175 button, which leaves a rim of 10 units on each side.
    SceneObject& highlight = make_image(panel, "Stat_Highlight", "", Size{170.0f, 195.0f}, buttons_at, palette::gold);
    highlight.set_active(false);
    ObjectRef highlight_ref = highlight.ref();
    // Holds nothing but the kind buttons, so child i is the button of tower_kinds[i]. The
    // highlight is a child of the panel instead, which keeps it out of that numbering.
    SceneObject& parents = make_node(panel, "Tower_Stat_Parents", buttons_at);
    Image* shown = image.get_component<Image>();
    // On its own object: it loads the points at start-up, while its panel is still hidden.
    Tower_Stat* stats = &make_root(p.scene, "Tower_Stat").add_component<Tower_Stat>();
    // The two components point at each other, so both links are set here, before any button can be
    // pressed.
    p.ingame_manager->Tower_Stat = stats;
    stats->ingame_manager = p.ingame_manager;
    stats->Tower_Image = shown;
    stats->Tower_Name_Text = &need<Label>(kind, "Stat_Name_Text");
    stats->Tower_Power_Text = &need<Label>(kind, "Stat_Power_Text");
    stats->Tower_Speed_Text = &need<Label>(kind, "Stat_Speed_Text");
    stats->Stat_Point_Text = &need<Label>(panel, "Stat_Point_Text");
    stats->Tower_Stat_Parents = parents.ref();
    stats->Upgrades_Used_Text = &need<Label>(kind, "Stat_Used_Text");
    stats->Next_Upgrade_Text = &need<Label>(kind, "Stat_Next_Text");
    for (std::size_t i = 0; i < tower_kind_count; ++i) {
        const TowerKindRow& k = tower_kinds[i];
        // Two rows above the chosen kind; more kinds make longer, smaller rows.
        const GridCell cell = kind_grid_cell(i, tower_kind_count, {160.0f, 190.0f}, {1000.0f, 380.0f});
        // Every size and inner offset of the button is multiplied by s, so its parts keep their
        // proportions. At s = 0.5 the button is 75 x 87.5 and its icon 48 x 48.
        const float s = cell.scale;
        SceneObject& b = make_button(parents, std::string(k.name), "", "Image/UI/Panel", Size{150.0f, 175.0f} * s,
                                     Pos{cell.pos});
        make_image(b, "Icon", k.picture, Size{96.0f, 96.0f} * s, Pos{0.0f, 20.0f} * s);
        make_text(b, "Caption", kind_text_key(k.name, "caption"), Size{146.0f, 40.0f} * s, Pos{0.0f, -60.0f} * s,
                  {.size = 27.0f * s});
        SceneObject& lock = make_image(b, "Lock", "", Size{150.0f, 175.0f} * s, Pos{}, Color{8, 10, 20, 160});
        make_image(lock, "Padlock", "Image/Tower/Locked", Size{80.0f, 80.0f} * s, Pos{0.0f, 20.0f} * s);
        // The lock is not switched here, not even for a kind open from the start; it is handed to
        // LockedLook as its cover.
        b.add_component<LockedLook>().cover = lock.ref();
        Button& btn = button_of(b);
        btn.interactable = k.open_from_start;
        // The panel's image shows the kind's picture; the game itself only tints it.
        Picture pic = p.services.resources().load_picture(k.picture);
        // on_click adds a handler and does not replace the earlier one, so a single press reaches
        // Tower_Stat, changes the picture and moves the highlight.
        btn.on_click([stats](SceneObject&) { stats->Click_Tower_Stat_Btn(); });
        btn.on_click([shown, pic](SceneObject&) { shown->picture = pic; });
        // cell.pos is relative to Tower_Stat_Parents, but the highlight sits directly in the
        // panel, so the parent's offset is added. A cell at (-80, 95) puts the highlight at (-80,
        // 475).
        const Vec2 at{buttons_at.x + cell.pos.x, buttons_at.y + cell.pos.y};
        // The highlight shrinks with the button: at s = 0.5 it is 85 x 97.5 and the rim is 5
        // units.
        const Vec2 around = Vec2{170.0f, 195.0f} * s;
        // The position, size and reference are captured by value, because the loop's locals are
        // gone by the time of a press. The first press makes the highlight visible, and later ones
        // move it.
        btn.on_click([highlight_ref, at, around] {
            if (SceneObject* h = highlight_ref.get()) {
                h->set_local_position({at.x, at.y, 0.0f});
                h->set_size(around);
                h->set_active(true);
            }
        });
        // Uses the same index as tower_kinds, so the array needs room for tower_kind_count
        // entries.
        p.stat_buttons[i] = &b;
    }

    SceneObject& up = make_button(panel, "Upgread_Btn", "stats.upgrade", "Image/UI/Button", Size{410.0f, 140.0f}, Pos{-220.0f, -230.0f});
    button_of(up).interactable = false;  // nothing chosen yet
    button_of(up).on_click([stats] { stats->Click_Upgread(); });
    // No handler here makes the button interactable again; Tower_Stat gets the reference to it for
    // that state.
    stats->Upgread_Btn = up.ref();
    button_of(make_button(panel, "Reset_Btn", "stats.reset", "Image/UI/Button_Red", Size{410.0f, 140.0f}, Pos{220.0f, -230.0f}))
        .on_click([stats] { stats->Reset_Stat(); });
    make_text(panel, "Hint", "stats.hint",
               Size{880.0f, 120.0f}, Pos{0.0f, -410.0f}, {.size = 34.0f, .color = palette::muted});
    // Closing only hides the panel. Tower_Stat lives on its own root object, so it stays active,
    // and the highlight keeps its place for the next opening.
    ObjectRef ui_ref = ui.ref();
    button_of(make_button(panel, "Close_Btn", "button.close", "Image/UI/Button_Blue", Size{430.0f, 140.0f}, Pos{0.0f, -620.0f}))
        .on_click([ui_ref] { set_active(ui_ref, false); });
    ui.set_active(false);
}

}  // namespace

// Needs the canvas, scene, services, game manager and in-game manager already set in p. The menu
// is left active, while the match screen is built hidden.
void build_menu_screen(SceneParts& p) {
    Game_Manager* gm = p.game_manager;
    SceneObject& menu = make_node(*p.canvas, "Menu");
    p.menu = &menu;
    make_image(menu, "Background", "Image/UI/Background", Size{1080.0f, 1920.0f}, Pos{});
    make_image(menu, "Title", "Image/UI/Title", Size{900.0f, 300.0f}, Pos{0.0f, 560.0f});
    make_text(menu, "Tagline", "menu.tagline", Size{900.0f, 60.0f}, Pos{0.0f, 390.0f},
               {.size = 40.0f, .color = palette::muted, .outline = true});

    SceneObject& load = make_button(menu, "Load_Btn", "menu.load", "Image/UI/Button", Size{660.0f, 160.0f}, Pos{0.0f, 170.0f}, 60.0f);
    button_of(load).on_click([gm] { gm->Load_Game(); });
    SceneObject& fresh = make_button(menu, "New_Game_Btn", "menu.new", "Image/UI/Button_Blue", Size{660.0f, 160.0f},
                                     Pos{0.0f, -20.0f}, 60.0f);
    button_of(fresh).on_click([gm] { gm->New_Game(); });
    // Without a saved match, LOAD GAME steps back and NEW GAME is the way in.
    auto& choice = menu.add_component<MenuChoiceLook>();
    choice.game_manager = gm;
    choice.load_button = load.ref();
    choice.new_button = fresh.ref();
    // These are the same two pictures the buttons were made with above. MenuChoiceLook overwrites
    // the plates on its first update, so a new plate has to be changed in both places.
    choice.main_plate = p.services.resources().load_picture("Image/UI/Button");
    choice.second_plate = p.services.resources().load_picture("Image/UI/Button_Blue");
    SceneObject& stat_btn = make_button(menu, "Stat_Btn", "menu.stats", "Image/UI/Button_Blue", Size{660.0f, 160.0f},
                                        Pos{0.0f, -210.0f}, 60.0f);

    SceneObject& lan = make_button(menu, "Language_Btn", "", "Image/UI/Button_Blue", Size{260.0f, 130.0f},
                                   Pos{-330.0f, -790.0f});
    // The caption is a label of its own, not the button's usual one, and p.lan_button keeps it
    // within reach after the build.
    p.lan_button = make_text(lan, "Lan_Button", "language.button", Size{230.0f, 110.0f}, Pos{0.0f, 4.0f}, {.size = 52.0f, .outline = true})
                       .get_component<Label>();
    button_of(lan).on_click([gm] { gm->Change_Language(); });
    // Bound by the music switch when it comes.
    make_button(menu, "Sound_Btn", "", "Image/UI/Sound_ON", Size{140.0f, 140.0f}, Pos{330.0f, -790.0f});

    Label* save_text = nullptr;
    SceneObject& notice = make_notice(menu, "Warning_Save_File", Size{820.0f, 130.0f}, Pos{0.0f, -400.0f}, save_text);
    p.texts[3] = save_text;
    notice.set_active(false);
    gm->Warning_Save_File = notice.ref();

    // Both dialogs are built after the menu's buttons and notice, so that they cover them when
    // shown.
    build_warning(p, menu);
    build_stat_panel(p, menu);
    // Finds the panel by name, so build_stat_panel must have run first and the name must match the
    // one used there. It is found although it is still hidden.
    ObjectRef stat_ref = &need(menu, "Stat_UI");
    button_of(stat_btn).on_click([stat_ref] { set_active(stat_ref, true); });
}

// The notice hangs on the canvas and not on the menu, so it can still appear while the menu is
// hidden during a match. p.exit must be set before this call.
void build_exit_notice(SceneParts& p) {
    Label* text = nullptr;
    SceneObject& n = make_notice(*p.canvas, "Exit_Back", Size{960.0f, 130.0f}, Pos{0.0f, -570.0f}, text);
    p.texts[0] = text;
    // The top layer puts it over the match screen's bars and dialogs, which use the panels layer.
    set_draw_layer(n, layer::top);
    n.set_active(false);
    p.exit->Exit_Back = n.ref();
}

}  // namespace nr
