#pragma once
#include "game/shell/screen_stack.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Exit;
class Ingame_Manager;
class Select_Map;
class Object_Pooling;
class Language;

/// The shell controller: lays out the screens at start-up, fills the pools, knows whether a saved
/// game exists, and answers the menu buttons. One per scene; content/ hands it to whoever needs it.
class Game_Manager : public ComponentOf<Game_Manager> {
public:
    /// The back-key component; lays out the screens at start-up.
    Exit* Exit_Manager = nullptr;
    /// 1 when a saved game exists (mirror of the stored "load").
    int Load = 0;
    /// The map-selection screen.
    ObjectRef Select_Map_UI;
    /// The main menu screen.
    ObjectRef Menu;
    /// The match screen.
    ObjectRef Ingame;
    /// The overwrite warning over the main menu.
    ObjectRef Warning;
    /// The "Save file not found." notice.
    ObjectRef Warning_Save_File;
    /// The defeat dialog over the match screen.
    ObjectRef Fail_Game_UI;
    /// The match controller.
    Ingame_Manager* ingame_manager = nullptr;
    /// The map-selection component; nothing reads it.
    Select_Map* select_map = nullptr;
    /// The object pools, filled at start-up.
    Object_Pooling* OP_Parents = nullptr;
    /// The localisation component.
    nr::Language* language = nullptr;

    /// Marks its object to survive the loading of another scene.
    void awake() override;
    /// Lays out the screens, fills the pools and reads "load".
    void start() override;

    /// The load button: resume the saved game, or say there is none.
    void Load_Game();
    /// The new-game button: warn about the saved game, or open the map selection.
    void New_Game();
    /// The overwrite warning's OK: reset the saved game and open the map selection.
    void Warning_OK_Btn();
    /// The map selection's start button: a fresh match on the chosen map.
    void Game_Start_Btn();
    /// Retry after a defeat (reward or failed video load).
    void Click_Buy_Restart();
    /// Decline the retry after a defeat.
    void Click_No_Restart();
    /// The language button.
    void Change_Language();
    /// Hides the "Save file not found." notice (the delayed call's target).
    void Warning_Save_File_OFF();

    /// The map selection is being left without Game_Start_Btn (the back key, a back button):
    /// puts back the stored "gamelevel" it had when the screen opened, so a map button pressed
    /// there does not move the saved match to another map. go_back() calls it.
    void Leave_Select_Map();

    /// One step back, for the back key, the Back buttons and the MENU button alike: the screen on
    /// top closes and the one under it shows. The match screen stays while a wave runs. False
    /// when nothing changed (on the main menu, or during a wave).
    bool go_back();
    /// Opens `screen` over the one shown, for a screen's own opener (a menu button): the back key
    /// and go_back() close it again.
    void open_screen(ObjectRef screen) { screens_.push(screen); }
    /// The screens opened so far, the main menu at the bottom.
    const ScreenStack& screens() const { return screens_; }
    /// Back to the main menu from wherever the player is (a match given up).
    void Show_Menu() { screens_.pop_to_root(); }

private:
    /// A match is entered with an empty road and its idle controls: a defeat left with the back
    /// key would otherwise leave its monsters walking, and no start button, in the next match.
    void Enter_Match();
    // The map-selection screen opens: remember the stored map number to put back on leaving.
    void Open_Select_Map();

    ScreenStack screens_;
    bool select_map_open_ = false;
    int gamelevel_on_open_ = 0;
};

}  // namespace nr
