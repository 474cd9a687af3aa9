#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Exit;
class Ingame_Manager;
class Select_Map;
class Object_Pooling;
class Language;

/// The shell controller: lays out the screens at start-up, fills the pools, knows whether a saved
/// game exists, and answers the menu buttons. One instance, reached through Instance().
class Game_Manager : public ComponentOf<Game_Manager> {
public:
    ~Game_Manager() override;
    /// The registered instance, or null before the first creation.
    static Game_Manager* Instance() { return instance; }

    Exit* Exit_Manager = nullptr;
    /// 1 when a saved game exists (mirror of the stored "load").
    int Load = 0;
    ObjectRef Select_Map_UI;
    ObjectRef Menu;
    ObjectRef Ingame;
    ObjectRef Warning;
    ObjectRef Warning_Save_File;
    ObjectRef Fail_Game_UI;
    Ingame_Manager* ingame_manager = nullptr;
    Select_Map* select_map = nullptr;
    Object_Pooling* OP_Parents = nullptr;
    nr::Language* language = nullptr;

    void awake() override;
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

private:
    static Game_Manager* instance;
};

}  // namespace nr
