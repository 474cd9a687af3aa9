/*
 * Turns menu presses into changes of the screen stack and calls on the match controller. Load_Game
 * and Game_Start_Btn both run Enter_Match before GameStart, the second after Delete_Load_Game. A
 * map picked in the selection stays provisional: Open_Select_Map notes the stored number, and
 * go_back restores it unless Game_Start_Btn has ended the selection first.
 */
#include "game/shell/game_manager.hpp"

#include "game/data/language.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/exit.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

void Game_Manager::awake() { object().set_keep_on_scene_load(true); }

void Game_Manager::start() {
    Exit_Manager->Initialize();
    // reset() switches on Menu alone; the other two screens are hidden by Initialize() before it.
    screens_.reset(Menu);
    OP_Parents->Initialized();
    Load = settings().get_int(keys::load, 0);
}

void Game_Manager::Load_Game() {
    if (Load == 0) {
        set_active(Warning_Save_File, true);
        invoke("Warning_Save_File_OFF", 1.0f, [this] { Warning_Save_File_OFF(); });
        return;
    }
    screens_.push(Ingame);
    Enter_Match();
    ingame_manager->GameStart();
    // Must follow Enter_Match(), which hides this dialog: a match resumed without life left
    // returns to the retry choice.
    if (ingame_manager->Life <= 0) set_active(Fail_Game_UI, true);
}

void Game_Manager::Warning_Save_File_OFF() { set_active(Warning_Save_File, false); }

void Game_Manager::Open_Select_Map() {
    screens_.push(Select_Map_UI);
    select_map_open_ = true;
    // With 2 stored, pressing map 5 and going back writes 2 again.
    gamelevel_on_open_ = settings().get_int(keys::gamelevel, 0);
}

void Game_Manager::Leave_Select_Map() {
    if (!select_map_open_) return;
    select_map_open_ = false;
    // Only a map button changes the key; leaving without pressing one writes nothing.
    Settings& s = settings();
    if (s.get_int(keys::gamelevel, 0) != gamelevel_on_open_) s.set_int(keys::gamelevel, gamelevel_on_open_);
}

bool Game_Manager::go_back() {
    // Read before pop(), after which the screen underneath is on top.
    const ObjectRef top = screens_.top();
    if (top == Ingame && ingame_manager->attack) return false;
    if (!screens_.pop()) return false;
    // Leaving without a start keeps the saved match on its map.
    if (top == Select_Map_UI) Leave_Select_Map();
    return true;
}

void Game_Manager::New_Game() {
    if (Load != 0) {
        set_active(Warning, true);
        return;
    }
    Open_Select_Map();
}

void Game_Manager::Warning_OK_Btn() {
    ingame_manager->Delete_Load_Game();
    set_active(Warning, false);
    Open_Select_Map();
}

void Game_Manager::Game_Start_Btn() {
    select_map_open_ = false;  // the chosen map is kept: the new match is played on it
    ingame_manager->Delete_Load_Game();
    ingame_manager->current_Place = ObjectRef();
    // Menu, Select_Map_UI becomes Menu, Ingame, so one step back from the match reaches the menu
    // and skips the map selection.
    screens_.replace(Ingame);
    Enter_Match();
    ingame_manager->GameStart();
    Load = 1;
    settings().set_int(keys::load, 1);
}

void Game_Manager::Enter_Match() {
    ingame_manager->Clear_Road();
    ingame_manager->Show_Wave_Idle();
    set_active(Fail_Game_UI, false);
}

void Game_Manager::Click_Buy_Restart() {
    ingame_manager->Buy_Restart();
    set_active(Fail_Game_UI, false);
}

void Game_Manager::Click_No_Restart() {
    ingame_manager->No_Restart();
    set_active(Fail_Game_UI, false);
}

void Game_Manager::Change_Language() {
    language->Initialized();
}

}  // namespace nr
