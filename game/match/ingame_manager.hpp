#pragma once
#include <array>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "game/data/map_unlock.hpp"
#include "game/data/number_text.hpp"
#include "game/data/tower_information.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/units/level_name.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/picture.hpp"
#include "platform/vec.hpp"

namespace nr {

class Fight_Effects;
class Image;
class Label;

class Game_Manager;
class Object_Pooling;
class Monster;
class Active_Manager;
class Tower_Stat;
class RangeRing;

/// The match controller: money, life, level, waves, defeat and restarts, the map in play, the
/// building places and the tower catalogue. One per scene; content/ hands it to whoever needs it.
/// Its operations live in one file per concern: match_flow.cpp, maps_and_roads.cpp,
/// tower_catalogue.cpp, places_and_building.cpp, tower_unlocking.cpp.
class Ingame_Manager : public ComponentOf<Ingame_Manager> {
public:
    // ---- scene fields (wired by content/) ----
    /// The match screen; every monster sent goes under it.
    ObjectRef Ingame;
    /// The selected building place or tower; empty when nothing is selected.
    ObjectRef current_Place;
    /// The main menu screen.
    ObjectRef Menu;
    /// The shell controller (defeat dialog, saved-game flag).
    Game_Manager* game_manager = nullptr;
    /// Place parent of the map in play (Map_Setting).
    ObjectRef Current_Tower_Parents;
    /// Road parent of the map in play (Map_Setting).
    ObjectRef Current_Road_Parents;
    /// The wave start button; shown while no wave runs.
    ObjectRef Start_Btn;
    /// The match screen's menu button; shown while no wave runs.
    ObjectRef Go_Menu_Btn;
    /// The Auto toggle button; nothing reads it.
    ObjectRef Auto_Btn;
    /// Indicator shown while a wave runs.
    ObjectRef Attact_Active_UI;
    /// The place-buying panel.
    ObjectRef UnRock_UI;
    /// The tower-building panel.
    ObjectRef Tower_UI;
    /// Information panel of the selected tower.
    ObjectRef Tower_Information_UI;
    /// The unlock offer dialog.
    ObjectRef UnRock_Tower_UI;
    /// Shows the colour of the offered tower kind.
    Image* unrock_Tower_Image = nullptr;
    /// Image of the Auto toggle.
    Image* Auto_Image = nullptr;
    /// The Auto toggle's pictures when on and off.
    Picture Auto_ON, Auto_OFF;
    /// Template of each tower kind ("wood_Tower" ...), indexed by TowerKind.
    std::array<ObjectRef, tower_kind_count> tower_templates{};
    /// Nothing reads it.
    ObjectRef Tower_Image_Parents;
    /// Its image shows the selected tower's colour in the information panel.
    ObjectRef Tower_Image;
    /// The tower's colour in the sell dialog.
    Image* Sell_Tower_Image = nullptr;
    /// The sell dialog.
    ObjectRef Sell_Tower_UI;
    /// The selected tower's range on the map, shown with the information panel (view only).
    RangeRing* range_ring = nullptr;

    // ---- match state (set by code) ----
    /// The level: the wave to be played next, or the one being played.
    int Current_Level = 0;
    /// Monsters of the running wave still to be sent.
    int monster_Count = 0;
    /// The player's money; may be negative.
    int Money = 0;
    /// Monsters of the running wave not yet gone, sent or not.
    int Current_Monster = 0;
    /// The player's life; may be negative.
    int Life = 0;
    /// Waypoints of the road in play, as local positions, in walking order.
    std::vector<Vec3> BP_Transfrom;
    /// Start points of the road in play; monsters appear at entry 0.
    std::vector<Vec3> Start_Transfrom;
    /// The monsters on the road, in the order they were sent.
    std::vector<ObjectRef> Monster_List;
    /// Road parent of every map ("Easy0_Road" ...), in map-number order (scene).
    std::vector<ObjectRef> Road_Parents_List;
    /// Place parent of every map ("Easy0_Tower" ...), in map-number order (scene).
    std::vector<ObjectRef> Tower_Place_Parents_List;
    /// What every map offers, in map-number order (scene).
    std::vector<MapUnlock> map_unlocks;
    /// The tower catalogue: one entry a kind, in TowerKind order.
    std::vector<Tower_Information> Tower_List;
    /// Seconds left until the next monster is sent.
    float time = 1.0f;
    /// Nothing reads it.
    ObjectRef monster;
    /// A wave is running: towers fire, the back key stays on the match screen.
    bool attack = false;
    /// The Auto toggle (named `auto` in the game's design; a C++ keyword, hence the underscore).
    bool auto_ = false;
    /// Told when a purchase is refused (too little money, a place that cannot be bought), with
    /// the building button pressed (null for a place), after the refusal sound: the panels shake
    /// the price. Set by the scene.
    std::function<void(const SceneObject* pressed)> on_refused;
    /// Shows hits, kills and monsters reaching the castle (null: nothing shows). Set by the scene.
    Fight_Effects* fight_effects = nullptr;
    /// Told with the new level when a wave is cleared (the banner). Set by the scene.
    std::function<void(int level)> on_wave_cleared;

    // ---- labels and pictures (scene) ----
    /// Shows Money.
    Label* Money_Text = nullptr;
    /// Shows Life.
    Label* Life_Text = nullptr;
    /// Shows "Lv " and the level.
    Label* Current_Level_Text = nullptr;
    /// Name line of the tower information panel.
    Label* Tower_Name_Text = nullptr;
    /// Power line of the tower information panel.
    Label* Tower_Power_Text = nullptr;
    /// Speed line of the tower information panel.
    Label* Tower_Speed_Text = nullptr;
    /// Sell line of the tower information panel.
    Label* Tower_Sell_Text = nullptr;
    /// The "select a place" notice.
    Label* Null_Place_Text = nullptr;
    /// Price of the selected place.
    Label* place_Price_Text = nullptr;
    /// Shows "Enemy  " and Current_Monster while a wave runs.
    Label* Current_Monster_Text = nullptr;
    /// Look of a place that is not bought.
    Picture Rock_Image;
    /// Look of a bought place.
    Picture UnRock_Image;
    /// A further place look.
    Picture Cancel;
    /// Number of places bought.
    int UnRock_Count = 0;
    /// What selling the selected tower pays.
    int Sell_Price = 0;
    /// Resource path of the monster pictures; {0} is the level name.
    static constexpr const char* path = "Image/Monster/{0}";
    /// The object pools.
    Object_Pooling* OP_Parents = nullptr;
    /// Nothing reads it.
    nr::Monster* Monster = nullptr;
    /// The tower-button unlocker.
    Active_Manager* Ac_Manager = nullptr;
    /// The stat-point screen.
    nr::Tower_Stat* Tower_Stat = nullptr;

    // ---- lifecycle ----
    /// Marks its object to survive the loading of another scene.
    void awake() override;
    /// Builds the catalogue and reads money, life and level.
    void start() override;
    /// The send timer of a running wave.
    void update(float dt) override;

    // ---- match flow ----
    /// Restores the stored match: map, unlocks, places, level, life, money, towers.
    void GameStart();
    /// Starts the wave of the current level.
    void Click_Start();
    /// Flips the Auto toggle.
    void Click_Auto_Btn();
    /// Shows Money and stores it under "money".
    void Save_Money() {
        // Inline: every hit ends here, and the store mostly holds the money already.
        money_shown_.show(Money_Text, Money);
        if (money_stored_ == Money) return;
        Store_Money();
    }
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
    /// Resets the stored match (100 tower keys a kind and the four counters).
    void Delete_Load_Game();

    // ---- maps and roads ----
    /// Shows the stored map's road and places and hides the others.
    void Map_Setting();
    /// Number of maps: the road parents the scene gave.
    int map_count() const { return static_cast<int>(Road_Parents_List.size()); }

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

    // ---- helpers ----
    /// The picture "Image/Monster/Lvk" of monster level k (1..49), loaded once, so sends and
    /// random shots never build a path.
    Picture Monster_Picture(int k);
    /// The level name "Lvk" of k (1..49), made once.
    const std::string& Monster_Name(int k);

    /// Steps 1 to 3 of both restarts: no more sends, every monster on the road back in its pool.
    void Clear_Road();
    /// Shows the wave-idle controls (start and menu buttons) and hides the wave's indicators.
    void Show_Wave_Idle();

private:
    void Success_Buy_Place();
    // The refusal sound and on_refused.
    void refused(const SceneObject* pressed);
    // Loads the 49 monster pictures and names (start(), or the first send if start() has not run).
    void Prepare_Monster_Looks();

    std::array<Picture, max_monster_level> monster_pictures_{};
    std::array<std::string, max_monster_level> monster_names_;
    bool monster_looks_ready_ = false;
    void Store_Money();
    ShownCounter money_shown_;  // Save_Money's label
    // The money Save_Money last gave the store, while nothing else has written the key since
    // (empty: unknown). Every hit saves the money, and it mostly has not changed.
    std::optional<int> money_stored_;
};

}  // namespace nr
