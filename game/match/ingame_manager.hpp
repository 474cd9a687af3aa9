#pragma once
#include <string>
#include <vector>

#include "game/data/tower_information.hpp"
#include "platform/component.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/object_ref.hpp"
#include "platform/picture.hpp"
#include "platform/vec.hpp"

namespace nr {

class Game_Manager;
class Object_Pooling;
class Monster;
class Active_Manager;
class Tower_Stat;

/// The match controller: money, life, level, waves, defeat and restarts, the map in play, the
/// building places and the tower catalogue. One instance, reached through Instance().
/// Its operations live in one file per concern: match_flow.cpp, maps_and_roads.cpp,
/// tower_catalogue.cpp, places_and_building.cpp, tower_unlocking.cpp.
class Ingame_Manager : public ComponentOf<Ingame_Manager> {
public:
    ~Ingame_Manager() override;

    /// The registered instance, or null before the first creation.
    static Ingame_Manager* Instance() { return ingame_Manager; }

    // ---- scene fields (wired by content/) ----
    ObjectRef Ingame;
    ObjectRef current_Place;
    ObjectRef Menu;
    Game_Manager* game_manager = nullptr;
    ObjectRef Easy0_Tower, Easy1_Tower, Easy2_Tower, Normal0_Tower, Normal1_Tower, Normal2_Tower,
        Hard0_Tower, Hard1_Tower, Hard2_Tower;
    ObjectRef Easy0_Road, Easy1_Road, Easy2_Road, Normal0_Road, Normal1_Road, Normal2_Road, Hard0_Road,
        Hard1_Road, Hard2_Road;
    ObjectRef Current_Tower_Parents;
    ObjectRef Current_Road_Parents;
    ObjectRef Start_Btn;
    ObjectRef Go_Menu_Btn;
    ObjectRef Auto_Btn;
    ObjectRef Attact_Active_UI;
    ObjectRef UnRock_UI;
    ObjectRef Tower_UI;
    ObjectRef Tower_Information_UI;
    ObjectRef UnRock_Tower_UI;
    Image* unrock_Tower_Image = nullptr;
    Image* Auto_Image = nullptr;
    Picture Auto_ON, Auto_OFF;
    ObjectRef wood_Tower, stone_Tower, snow_Tower, water_Tower, fire_Tower, laser_Tower, bomb_Tower,
        lightning_Tower, random_Tower, half_Tower, money_Tower;
    ObjectRef Tower_Image_Parents;
    ObjectRef Tower_Image;
    Image* Sell_Tower_Image = nullptr;
    ObjectRef Sell_Tower_UI;

    // ---- match state (set by code) ----
    int Current_Level = 0;
    int monster_Count = 0;
    int Money = 0;
    int Current_Monster = 0;
    int Life = 0;
    std::vector<Vec3> BP_Transfrom;
    std::vector<Vec3> Start_Transfrom;
    std::vector<ObjectRef> Monster_List;
    std::vector<ObjectRef> Road_Parents_List;
    std::vector<ObjectRef> Tower_Place_Parents_List;
    std::vector<Tower_Information> Tower_List;
    float time = 1.0f;
    ObjectRef monster;
    bool attack = false;
    /// The Auto toggle (named `auto` in the game's design; a C++ keyword, hence the underscore).
    bool auto_ = false;

    // ---- labels and pictures (scene) ----
    Label* Money_Text = nullptr;
    Label* Life_Text = nullptr;
    Label* Current_Level_Text = nullptr;
    Label* Tower_Name_Text = nullptr;
    Label* Tower_Power_Text = nullptr;
    Label* Tower_Speed_Text = nullptr;
    Label* Tower_Sell_Text = nullptr;
    Label* Null_Place_Text = nullptr;
    Label* place_Price_Text = nullptr;
    Label* Current_Monster_Text = nullptr;
    Picture Rock_Image;
    Picture UnRock_Image;
    Picture Cancel;
    int UnRock_Count = 0;
    int Sell_Price = 0;
    /// Resource path of the monster pictures; {0} is the level name.
    static constexpr const char* path = "Image/Monster/{0}";
    Object_Pooling* OP_Parents = nullptr;
    nr::Monster* Monster = nullptr;
    Active_Manager* Ac_Manager = nullptr;
    nr::Tower_Stat* Tower_Stat = nullptr;

    // ---- lifecycle ----
    void awake() override;
    void start() override;
    void update(float dt) override;

    // ---- match flow ----
    /// Restores the stored match: map, unlocks, places, level, life, money, towers.
    void GameStart();
    /// Starts the wave of the current level.
    void Click_Start();
    /// Flips the Auto toggle.
    void Click_Auto_Btn();
    /// Shows Money and stores it under "money".
    void Save_Money();
    /// Shows Life and stores it under "life".
    void Life_Setting();
    /// Ends the wave when no monster of it is left (called after every removal of a monster).
    void Game_End();
    /// Shows the defeat dialog when life is gone (called after a monster reached the road's end).
    void Fail_Game();
    /// Retry after a defeat: clears the road, life back to 100.
    void Buy_Restart();
    /// Gives the game up after a defeat: clears the road and returns to the main menu.
    void No_Restart();
    /// Resets the stored match (1,100 tower keys and the four counters).
    void Delete_Load_Game();

    // ---- maps and roads ----
    /// Shows the stored map's road and places and hides the other eight.
    void Map_Setting();

    // ---- tower catalogue ----
    /// Builds Tower_List from the base values plus the stored upgrades; starts from an empty list.
    void Tower_Setting();

    // ---- places and building ----
    /// Selects the pressed place; opens the building or the buying panel.
    void Click_Place();
    /// Buys the selected locked place.
    void Buy_Place();
    /// Builds the kind named by the pressed button on the selected place.
    void Install_Tower();
    /// Shows the information panel of the selected kind and selects `tower`.
    void Click_Tower(ObjectRef tower);
    /// Opens the sell dialog for the selected tower.
    void Click_Sell_Btn();
    /// Sells the selected tower.
    void Sell_Tower();

    // ---- unlocking ----
    /// Carries out the offered unlock (the offer dialog's button).
    void UnRock_Tower();

    // Called by the units and the tests; private in the game's design but needed across files.
    /// Sends one monster of the wave.
    void Summon_Monster();
    /// Reads the road of the map in play into BP_Transfrom and Start_Transfrom.
    void BT_Setting();
    /// Place index of current_Place; 0 when it is none of the places.
    int Find_Place();
    /// Rebuilds the stored towers of the map in play.
    void Install_Towers();
    /// Hides the "select a place" notice (the delayed call's target).
    void Null_Place_Text_Active();
    /// Offers the unlock of map `gamelevel` when it is due.
    void UnRock_Tower_UI_Active(int gamelevel);
    /// Opens the unlock offer for catalogue index i.
    void UnRock_Tower_Image(int i);

private:
    void Success_Buy_Place();
    static Ingame_Manager* ingame_Manager;
};

}  // namespace nr
