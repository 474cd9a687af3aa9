// The match flow of Ingame_Manager: start-up, restoring the stored match, waves and their sends,
// the wave's end, the defeat and the two ways out of it, and the counters' labels.
#include <algorithm>
#include <string>

#include "game/data/balance.hpp"
#include "game/data/number_text.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/stored_reads.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/active_manager.hpp"
#include "game/data/sound_effects.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/match/wave_table.hpp"
#include "game/shell/game_manager.hpp"
#include "game/towers/tower_removal.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

void set_active(Label* label, bool active) { label->object().set_active(active); }

}  // namespace

void Ingame_Manager::awake() { object().set_keep_on_scene_load(true); }

void Ingame_Manager::start() {
    Settings& s = settings();
    Tower_Setting();
    Money = s.get_int(keys::money, balance::starting_money);
    money_stored_.reset();
    show_number(Money_Text, "", Money);
    Life = s.get_int(keys::life, balance::starting_life);
    Life_Setting();
    Current_Level = stored_level(s);
    show_number(Current_Level_Text, services().texts().text("match.level"), Current_Level);
    Prepare_Monster_Looks();
    // Every monster of the pool can be on the road at once; no growth during play.
    Monster_List.reserve(static_cast<std::size_t>(Object_Pooling::monster_copies));
}

void Ingame_Manager::Prepare_Monster_Looks() {
    std::string pattern = path;
    const std::string marker = "{0}";
    for (int k = 1; k <= max_monster_level; ++k) {
        std::string name = level_name(k);
        std::string p = pattern;
        p.replace(p.find(marker), marker.size(), name);
        monster_pictures_[static_cast<std::size_t>(k - 1)] = resources().load_picture(p);
        monster_names_[static_cast<std::size_t>(k - 1)] = std::move(name);
    }
    monster_looks_ready_ = true;
}

Picture Ingame_Manager::Monster_Picture(int k) {
    if (!monster_looks_ready_) Prepare_Monster_Looks();
    return monster_pictures_[static_cast<std::size_t>(std::clamp(k, 1, max_monster_level) - 1)];
}

const std::string& Ingame_Manager::Monster_Name(int k) {
    if (!monster_looks_ready_) Prepare_Monster_Looks();
    return monster_names_[static_cast<std::size_t>(std::clamp(k, 1, max_monster_level) - 1)];
}

void Ingame_Manager::GameStart() {
    Settings& s = settings();
    Map_Setting();
    BT_Setting();
    Ac_Manager->Active_Tower_Map();

    // Laid out by Map_Setting; every place is a picture of its own (built by content/).
    SceneObject& places = *Current_Tower_Parents.get();
    for (int i = 0; i < places.child_count(); ++i) {
        SceneObject* place = places.child(i);
        // A tower of the last restore; its shots, beam and strikes go back to their pools first.
        if (place->child_count() == 1) Remove_Tower(*place->child(0));
        if (place->name() == "R" || place->name() == "N") place->get_component<Image>()->picture = Rock_Image;
    }

    UnRock_Count = stored_unrock_count(s, places.child_count());
    for (int n = 1; n <= UnRock_Count; ++n) {
        int index = s.get_int(keys::place(n), 0);
        SceneObject* place = places.child(index);
        if (!place) continue;  // an index this map does not have (the map was changed meanwhile)
        place->get_component<Image>()->picture = UnRock_Image;
    }

    Current_Level = stored_level(s);
    show_number(Current_Level_Text, services().texts().text("match.level"), Current_Level);
    Life = s.get_int(keys::life, balance::starting_life);
    Life_Setting();
    Money = s.get_int(keys::money, balance::starting_money);
    money_stored_.reset();
    show_number(Money_Text, "", Money);

    Install_Towers();

    set_active(Tower_Information_UI, false);
    set_active(UnRock_UI, false);
    set_active(Tower_UI, true);
    current_Place = ObjectRef();
}

void Ingame_Manager::Life_Setting() {
    show_number(Life_Text, "", Life);
    settings().set_int(keys::life, Life);
}

void Ingame_Manager::Store_Money() {
    settings().set_int(keys::money, Money);
    money_stored_ = Money;
}

void Ingame_Manager::Click_Start() {
    monster_Count = wave_monster_count(Current_Level);
    Current_Monster = monster_Count;
    show_number(Current_Monster_Text, services().texts().text("match.enemy"), Current_Monster);
    attack = true;
    set_active(Start_Btn, false);
    set_active(Go_Menu_Btn, false);
    set_active(Current_Monster_Text, true);
    set_active(Attact_Active_UI, true);
    play_sfx(services(), Sfx::Wave_Start);
    // `time` is not reset: the first send waits out what is left of the last interval.
}

void Ingame_Manager::update(float dt) {
    if (!attack) return;
    time -= dt;
    if (time <= 0.0f && monster_Count >= 1) Summon_Monster();
}

void Ingame_Manager::Summon_Monster() {
    time = wave_send_interval(Current_Level);
    int k = draw_monster_level(random(), Current_Level);

    // An empty pool (more than 100 monsters on the road) skips this send; the next comes one
    // interval later.
    ObjectRef taken = Object_Pooling::take(OP_Parents->Monster_OP);
    SceneObject* m = taken.get();
    if (!m) return;

    m->set_parent(Ingame.get());
    m->set_local_position(Start_Transfrom.empty() ? Vec3{} : Start_Transfrom[0]);
    m->set_active(true);
    // A copy of the monster template, whose parts the scene's build checks.
    m->get_component<Image>()->picture = Monster_Picture(k);
    m->set_name(Monster_Name(k));
    m->get_component<nr::Monster>()->Monster_Setting();
    m->child(0)->get_component<Label>()->text = m->name();
    Monster_List.push_back(taken);
    --monster_Count;
}

void Ingame_Manager::Show_Wave_Idle() {
    set_active(Start_Btn, true);
    set_active(Go_Menu_Btn, true);
    set_active(Attact_Active_UI, false);
    set_active(Current_Monster_Text, false);
}

void Ingame_Manager::Game_End() {
    if (!Monster_List.empty() || Current_Monster != 0) return;
    attack = false;
    Show_Wave_Idle();
    ++Current_Level;
    settings().set_int(keys::current_level, Current_Level);
    show_number(Current_Level_Text, services().texts().text("match.level"), Current_Level);
    play_sfx(services(), Sfx::Wave_Clear);
    if (on_wave_cleared) on_wave_cleared(Current_Level);
    UnRock_Tower_UI_Active(stored_map_number(settings(), map_count()));
    if (auto_) Click_Start();
}

void Ingame_Manager::Fail_Game() {
    if (Life > 0) return;
    attack = false;
    SceneObject& dialog = *game_manager->Fail_Game_UI.get();
    // Every monster through after the last life calls this again: one sound for the defeat.
    if (!dialog.active_self()) play_sfx(services(), Sfx::Defeat);
    dialog.set_active(true);
}

void Ingame_Manager::Click_Auto_Btn() {
    auto_ = !auto_;
    Auto_Image->picture = auto_ ? Auto_ON : Auto_OFF;
}

void Ingame_Manager::Clear_Road() {
    attack = false;
    for (ObjectRef r : Monster_List) {
        SceneObject* m = r.get();
        if (!m) continue;
        OP_Parents->give_back(OP_Parents->Monster_OP, *m);
        m->set_local_position(Vec3{});
    }
    Monster_List.clear();
}

void Ingame_Manager::Buy_Restart() {
    Clear_Road();
    Life = balance::starting_life;
    Life_Setting();
    Show_Wave_Idle();
}

void Ingame_Manager::No_Restart() {
    Clear_Road();
    game_manager->Load = 0;
    settings().set_int(keys::load, 0);
    Life = balance::starting_life;
    Life_Setting();
    Show_Wave_Idle();
    game_manager->Show_Menu();
}

void Ingame_Manager::Delete_Load_Game() {
    Settings& s = settings();
    // From the kind table, not Tower_List: the bot clears a saved match before the first frame,
    // when the list is not filled yet.
    for (int i = 0; i < keys::max_places; ++i)
        for (const TowerKindRow& row : tower_kinds) s.set_int(keys::tower(i, row.name), keys::no_tower);
    s.set_int(keys::unrock_count, 0);
    s.set_int(keys::current_level, balance::starting_level);
    s.set_int(keys::life, balance::starting_life);
    s.set_int(keys::money, balance::starting_money);
    money_stored_.reset();
}

}  // namespace nr
