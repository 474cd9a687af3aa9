// What each game component needs from the scene, checked once when the scene is built.
#include "content/wiring_check.hpp"

#include <bit>
#include <string>
#include <utility>

#include "content/need.hpp"
#include "game/data/language.hpp"
#include "game/match/active_manager.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/match/range_ring.hpp"
#include "game/progress/tower_stat.hpp"
#include "game/shell/exit.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/reward_ad.hpp"
#include "game/shell/select_map.hpp"
#include "game/shell/sound_manager.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/single_target_tower.hpp"
#include "game/towers/tower_behaviour.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/component_kinds.hpp"
#include "platform/label.hpp"
#include "platform/image.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"

namespace nr {

namespace {

// "Ingame_Manager::tower_templates[3]"
std::string nth(const char* field, std::size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// Child `index` of `o`, which the game reaches by its place rather than by its name.
const SceneObject& need_child(const SceneObject& o, int index, const char* what) {
    // A missing child throws, so callers can use the returned reference without a null test. The
    // message gives the parent's full path and the index, because a child reached by place has no
    // field name to report.
    if (const SceneObject* c = o.child(index)) return *c;
    throw WiringError("scene wiring: " + o.full_path() + " has no " + what + " (child " + std::to_string(index) + ")");
}

// Each component kind has its own overload of check, and check_found picks one by the type it
// casts to. The first need that fails throws, so the order of the lines decides which missing
// field gets reported when several are absent.
void check(const Game_Manager& c) {
    need(c.Exit_Manager, "Game_Manager::Exit_Manager");
    need(c.Select_Map_UI, "Game_Manager::Select_Map_UI");
    need(c.Menu, "Game_Manager::Menu");
    need(c.Ingame, "Game_Manager::Ingame");
    need(c.Warning, "Game_Manager::Warning");
    need(c.Warning_Save_File, "Game_Manager::Warning_Save_File");
    need(c.Fail_Game_UI, "Game_Manager::Fail_Game_UI");
    need(c.ingame_manager, "Game_Manager::ingame_manager");
    need(c.select_map, "Game_Manager::select_map");
    need(c.OP_Parents, "Game_Manager::OP_Parents");
    need(c.language, "Game_Manager::language");
}

// Tests only that the links are set. What a linked component needs in turn is tested when the walk
// reaches the object holding it, provided its kind is listed in CheckedKinds.
void check(const Exit& c) {
    need(c.Exit_Back, "Exit::Exit_Back");
    need(c.Select_Map, "Exit::Select_Map");
    need(c.Menu, "Exit::Menu");
    need(c.Ingame, "Exit::Ingame");
    need(c.game_manager, "Exit::game_manager");
}

void check(const Language& c) {
    need(c.Lan_Button, "Language::Lan_Button");
    // Language::show stops at the shorter of its text array and this_Text, so a list of 5 labels
    // would leave the sixth text unshown without any error. The exact count is therefore enforced
    // here, before the entries are tested one by one.
    if (c.this_Text.size() != Language::text_count) throw WiringError("scene wiring: Language::this_Text does not hold every text");
    for (std::size_t i = 0; i < c.this_Text.size(); ++i) need(c.this_Text[i], nth("Language::this_Text", i));
}

void check(const Ingame_Manager& c) {
    need(c.Ingame, "Ingame_Manager::Ingame");
    need(c.Menu, "Ingame_Manager::Menu");
    need(c.game_manager, "Ingame_Manager::game_manager");
    need(c.Start_Btn, "Ingame_Manager::Start_Btn");
    need(c.Go_Menu_Btn, "Ingame_Manager::Go_Menu_Btn");
    need(c.Auto_Btn, "Ingame_Manager::Auto_Btn");
    need(c.Attact_Active_UI, "Ingame_Manager::Attact_Active_UI");
    need(c.UnRock_UI, "Ingame_Manager::UnRock_UI");
    need(c.Tower_UI, "Ingame_Manager::Tower_UI");
    need(c.Tower_Information_UI, "Ingame_Manager::Tower_Information_UI");
    need(c.UnRock_Tower_UI, "Ingame_Manager::UnRock_Tower_UI");
    need(c.unrock_Tower_Image, "Ingame_Manager::unrock_Tower_Image");
    need(c.Auto_Image, "Ingame_Manager::Auto_Image");
    // The panels take the tint of a kind's template.
    for (std::size_t i = 0; i < c.tower_templates.size(); ++i)
        need<Image>(need(c.tower_templates[i], nth("Ingame_Manager::tower_templates", i)));
    need(c.Tower_Image_Parents, "Ingame_Manager::Tower_Image_Parents");
    // Two conditions in one line: the inner need proves the pointer is set and hands back the
    // object, and the outer one proves that object carries an Image.
    need<Image>(need(c.Tower_Image, "Ingame_Manager::Tower_Image"));
    need(c.Sell_Tower_Image, "Ingame_Manager::Sell_Tower_Image");
    need(c.Sell_Tower_UI, "Ingame_Manager::Sell_Tower_UI");
    need(c.range_ring, "Ingame_Manager::range_ring");
    // The three lists run in parallel, one entry per map, and at least one map must exist. The
    // sizes are compared before the loop because it indexes Tower_Place_Parents_List by the length
    // of Road_Parents_List: with 3 roads and 2 place parents, entry 2 would be read past the end.
    if (c.Road_Parents_List.empty() || c.Road_Parents_List.size() != c.Tower_Place_Parents_List.size() ||
        c.Road_Parents_List.size() != c.map_unlocks.size())
        throw WiringError("scene wiring: Ingame_Manager needs a road, a place parent and an unlock for every map");
    for (std::size_t i = 0; i < c.Road_Parents_List.size(); ++i) {
        // A road parent only has to be set, while a place parent is also opened and its direct
        // children tested. A place parent with no children passes.
        need(c.Road_Parents_List[i], nth("Ingame_Manager::Road_Parents_List", i));
        // Every place shows whether it is bought.
        for (const SceneObject* place : need(c.Tower_Place_Parents_List[i], nth("Ingame_Manager::Tower_Place_Parents_List", i)).children())
            need<Image>(*place);
    }
    need(c.fight_effects, "Ingame_Manager::fight_effects");
    need(c.Money_Text, "Ingame_Manager::Money_Text");
    need(c.Life_Text, "Ingame_Manager::Life_Text");
    need(c.Current_Level_Text, "Ingame_Manager::Current_Level_Text");
    need(c.Tower_Name_Text, "Ingame_Manager::Tower_Name_Text");
    need(c.Tower_Power_Text, "Ingame_Manager::Tower_Power_Text");
    need(c.Tower_Speed_Text, "Ingame_Manager::Tower_Speed_Text");
    need(c.Tower_Sell_Text, "Ingame_Manager::Tower_Sell_Text");
    need(c.Null_Place_Text, "Ingame_Manager::Null_Place_Text");
    need(c.place_Price_Text, "Ingame_Manager::place_Price_Text");
    need(c.Current_Monster_Text, "Ingame_Manager::Current_Monster_Text");
    // Several components hold a pointer of their own named OP_Parents, so each one's check tests
    // it; wiring it in one does not fill it in the others.
    need(c.OP_Parents, "Ingame_Manager::OP_Parents");
    need(c.Monster, "Ingame_Manager::Monster");
    need(c.Ac_Manager, "Ingame_Manager::Ac_Manager");
    need(c.Tower_Stat, "Ingame_Manager::Tower_Stat");
}

// Unlocking enables buttons and takes off their lock covers.
void check(const Active_Manager& c) {
    // Cards are matched to unlocks by position: with 3 entries in map_unlocks, children 0, 1 and 2
    // must exist, each with a Button and a lock cover. Further children are not looked at, and
    // reordering the cards changes which unlock each one belongs to.
    const SceneObject& maps = need(c.Select_Map_Parents, "Active_Manager::Select_Map_Parents");
    for (int k = 0; k < static_cast<int>(c.map_unlocks.size()); ++k) {
        const SceneObject& card = need_child(maps, k, "map button");
        need<Button>(card);
        need_child(card, Active_Manager::locked_cover, "lock cover");
    }
    // The tower and stat buttons share one index, so stat_buttons must have an entry for every
    // tower button. Only the tower button needs a lock cover; the stat button needs just its
    // Button.
    for (std::size_t i = 0; i < c.tower_buttons.size(); ++i) {
        const SceneObject& b = need(c.tower_buttons[i], nth("Active_Manager::tower_buttons", i));
        need<Button>(b);
        need_child(b, Active_Manager::locked_cover, "lock cover");
        need<Button>(need(c.stat_buttons[i], nth("Active_Manager::stat_buttons", i)));
    }
}

void check(const Tower_Stat& c) {
    need(c.Tower_Image, "Tower_Stat::Tower_Image");
    need(c.Tower_Name_Text, "Tower_Stat::Tower_Name_Text");
    need(c.Tower_Power_Text, "Tower_Stat::Tower_Power_Text");
    need(c.Tower_Speed_Text, "Tower_Stat::Tower_Speed_Text");
    need(c.Stat_Point_Text, "Tower_Stat::Stat_Point_Text");
    // The upgrade button's object must carry both a Button and an Image, so the reference from the
    // first need is kept and tested twice.
    const SceneObject& up = need(c.Upgread_Btn, "Tower_Stat::Upgread_Btn");
    need<Button>(up);
    need<Image>(up);
    need(c.Tower_Stat_Parents, "Tower_Stat::Tower_Stat_Parents");
    need(c.Upgrades_Used_Text, "Tower_Stat::Upgrades_Used_Text");
    need(c.Next_Upgrade_Text, "Tower_Stat::Next_Upgrade_Text");
    need(c.ingame_manager, "Tower_Stat::ingame_manager");
}

void check(const Object_Pooling& c) {
    need(c.Monster, "Object_Pooling::Monster");
    // Each shot template is tested separately, so an error names the exact slot, such as
    // "Object_Pooling::shot_templates[2]".
    for (std::size_t i = 0; i < c.shot_templates.size(); ++i)
        need(c.shot_templates[i], nth("Object_Pooling::shot_templates", i));
    need(c.OP_Parents, "Object_Pooling::OP_Parents");
}

// Templates and their copies alike: a copy shares its template's fields.
void check(const Monster& c) {
    need(c.ingame_manager, "Monster::ingame_manager");
    need<Image>(c.object());
    need<Slider>(c.object(), "HP");
    // The level label is taken by position, so it has to stay child 0 of the monster. A missing
    // child is reported by need_child, and a child without a Label by the outer need.
    need<Label>(need_child(c.object(), 0, "level label"));
}

void check(const bullet& c) { need(c.pools, "bullet::pools"); }

void check(const TowerBehaviour& c) { need(c.ingame_manager, "TowerBehaviour::ingame_manager"); }

void check(const SingleTargetTower& c) { need(c.object(), "Aim"); }

void check(const Select_Map& c) { need(c.Map_Parents, "Select_Map::Map_Parents"); }

void check(const Sound_Manager& c) {
    // The Image is required on the button's object, but the AudioSource on the object that holds
    // the Sound_Manager itself.
    need<Image>(need(c.Sound_Btn, "Sound_Manager::Sound_Btn"));
    need<AudioSource>(c.object());
}

void check(const Reward_Ad& c) { need(c.game_manager, "Reward_Ad::game_manager"); }

void check(const RangeRing& c) { need(c.panel, "RangeRing::panel"); }

// Every kind of component the check knows, in the order it checks an object's components.
using CheckedKinds = ComponentKinds<Game_Manager, Exit, Language, Ingame_Manager, Active_Manager, Tower_Stat,
                                    Object_Pooling, Monster, bullet, TowerBehaviour, SingleTargetTower, Select_Map,
                                    Sound_Manager, Reward_Ad, RangeRing>;

// Checks the first component of each kind on `o` (`first[I]`, where `found` has bit I), kind by kind.
template <std::size_t... I>
void check_found(const Component* const* first, CheckedKinds::Mask found, std::index_sequence<I...>) {
    ((found & CheckedKinds::bit<I> ? check(*dynamic_cast<const CheckedKinds::Kind<I>*>(first[I])) : void()), ...);
}

}  // namespace

// Walks the scene's objects, collects the first component of each known kind on each object, then
// runs the matching checks. A WiringError thrown by a check leaves through the walk, so the first
// fault found ends the whole pass.
void check_wiring(const Scene& scene) {
    CheckedKinds kinds;
    scene.walk([&kinds](const SceneObject& o) {
        // One pass over the object's components: the first of each kind is the one checked.
        const Component* first[CheckedKinds::count] = {};
        CheckedKinds::Mask found = 0;
        for (const auto& c : o.components()) {
            // Masking with ~found keeps the first component of a kind and ignores later ones: if
            // found is 0b0010 and this component matches 0b0110, only 0b0100 is fresh.
            CheckedKinds::Mask fresh = kinds.of(*c) & ~found;
            found |= fresh;
            // Visits the set bits from lowest to highest, clearing one each round: 0b10100 fills
            // slots 2 and 4, then ends at 0. A component that counts as several kinds is stored in
            // several slots and gets each of their checks.
            for (; fresh; fresh &= fresh - 1) first[std::countr_zero(fresh)] = c.get();
        }
        // Slots whose bit is clear stay null, and check_found tests the bit before it dereferences
        // a slot. Objects with no known kind skip the call.
        if (found) check_found(first, found, std::make_index_sequence<CheckedKinds::count>{});
        return true;
    });
}

}  // namespace nr
