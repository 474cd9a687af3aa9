#pragma once
// The game's scene (match_fixture.hpp) with handles to what building and fighting use: the tower
// templates, the building buttons, the beam and strike templates, the building, buying,
// information and sell panels, the place looks and the range ring.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/trigger_layers.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/active_manager.hpp"
#include "game/match/range_ring.hpp"
#include "game/towers/area_tower_kinds.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/laser_tower.hpp"
#include "game/towers/lightning_tower.hpp"
#include "game/towers/single_target_kinds.hpp"
#include "game/towers/tower_behaviour.hpp"
#include "game/towers/tower_behaviours.hpp"
#include "match_fixture.hpp"

namespace nr::test {

/// Radius of the range of the kind at catalogue index `kind`.
inline float tower_range(int kind) { return tower_kinds[static_cast<std::size_t>(kind)].range; }

/// Place indices of the test map by kind (see place_names): 0 "R", 1 "N", 2 "X", 3 open,
/// 4 "R", 5 "N".
inline constexpr int open_place = 3;

/// The match scene with everything building and fighting need, and helpers to drive it.
struct TowerScene : MatchScene {
    /// Tower templates in catalogue order.
    std::array<SceneObject*, tower_kind_count> tower_templates{};
    /// The building panel's buttons in catalogue order.
    std::array<SceneObject*, tower_kind_count> build_buttons{};
    /// The beam and strike templates (box and circle shapes).
    SceneObject* beam_template = nullptr;
    SceneObject* strike_template = nullptr;
    /// Buttons of the buying panel, the information panel and the sell dialog.
    SceneObject* buy_btn = nullptr;
    SceneObject* sell_btn = nullptr;
    SceneObject* sell_ok_btn = nullptr;
    /// The sell dialog.
    SceneObject* sell_tower_ui = nullptr;
    /// The information panel's tower picture and the sell dialog's.
    SceneObject* tower_image = nullptr;
    Image* sell_tower_image = nullptr;
    /// The information panel's lines and the buying panel's price.
    Label* name_text = nullptr;
    Label* power_text = nullptr;
    Label* speed_text = nullptr;
    Label* sell_text = nullptr;
    Label* price_text = nullptr;
    /// The range ring of the selected tower.
    RangeRing* ring = nullptr;
    /// Looks of "X" places and of open places.
    Picture cancel, open_look;

    /// Builds the scene for a player who has unlocked every kind; nothing has run yet.
    explicit TowerScene(std::uint32_t seed = 1) : MatchScene(seed) {
        unlock_every_kind();
        find_building();
    }

    /// The places of map 0.
    SceneObject& place(int i) const { return *places[0]->child(i); }
    /// The tower on place i, or null.
    SceneObject* tower_on(int i) const { return place(i).child(0); }

    /// Selects place i and builds `kind` (catalogue index) on it through the real buttons, with
    /// just the money it costs (a locked place is bought first, the same way); returns the tower
    /// (null when nothing was built).
    SceneObject* build(int kind, int place_index) {
        SceneObject& p = place(place_index);
        if (p.get_component<Image>()->picture == rock) {
            im->Money = p.name() == "R" ? 100 : 10;
            press(&p);
            press(buy_btn);
        }
        press(&p);
        im->Money = im->Tower_List[static_cast<std::size_t>(kind)].Price();
        press(build_buttons[static_cast<std::size_t>(kind)]);
        return tower_on(place_index);
    }

    /// The shots out under a tower, in child order (a single-target tower's aim is not one).
    static std::vector<SceneObject*> shots_of(const SceneObject& tower) {
        std::vector<SceneObject*> out;
        for (SceneObject* c : tower.children())
            if (c->name() != "Aim") out.push_back(c);
        return out;
    }
    /// Number of shots out under a tower.
    static int shot_count(const SceneObject& tower) { return static_cast<int>(shots_of(tower).size()); }

    /// Scene position of place i.
    Vec3 place_at(int i) const { return place(i).scene_position(); }
    /// Sends a monster of level k that stands still at the scene position `at`.
    SceneObject& still_monster(int k, Vec3 at) {
        SceneObject& m = spawn(k, Vec3{});
        m.set_scene_position(at);
        unit(m).speed = 0.0f;
        return m;
    }

    /// Every pool container's items, one entry per occurrence.
    std::vector<ObjectRef> pooled_shots() const {
        std::vector<ObjectRef> out;
        auto add = [&](const auto& c) {
            for (const ObjectRef& r : c) out.push_back(r);
        };
        add(pool->Wood_Shot_OP);
        add(pool->Stone_Shot_OP);
        add(pool->Snow_Shot_OP);
        add(pool->Water_Shot_OP);
        add(pool->Fire_Shot_OP);
        add(pool->Laser_Shot_OP);
        add(pool->Bomb_Shot_OP);
        add(pool->Lightning_Shot_OP);
        add(pool->Random_Shot_OP);
        add(pool->Half_Shot_OP);
        add(pool->Money_Shot_OP);
        return out;
    }

    /// Every shot copy that exists (the templates not counted).
    std::vector<const SceneObject*> all_shots() const {
        std::vector<const SceneObject*> out;
        std::set<const SceneObject*> templates(shot_templates.begin(), shot_templates.end());
        templates.insert(beam_template);
        templates.insert(strike_template);
        walk([&](const SceneObject& o) {
            if (templates.count(&o)) return false;
            for (std::string_view k : keys::shot_names)
                if (o.name() == k) out.push_back(&o);
            return true;
        });
        return out;
    }

private:
    void find_building() {
        for (std::size_t i = 0; i < tower_kind_count; ++i) {
            tower_templates[i] = &need(im->tower_templates[i], "Ingame_Manager::tower_templates");
            build_buttons[i] = &need(im->Ac_Manager->tower_buttons[i], "Active_Manager::tower_buttons");
        }
        beam_template = &need(pool->Laser_Shot, "Object_Pooling::Laser_Shot");
        strike_template = &need(pool->Lightning_Shot, "Object_Pooling::Lightning_Shot");
        buy_btn = &need(*unrock_ui, "Buy_Btn");
        sell_btn = &need(*tower_information_ui, "Sell_Btn");
        sell_tower_ui = &need(im->Sell_Tower_UI, "Ingame_Manager::Sell_Tower_UI");
        sell_ok_btn = &need(*sell_tower_ui, "Panel/Sell_OK_Btn");
        tower_image = &need(im->Tower_Image, "Ingame_Manager::Tower_Image");
        sell_tower_image = im->Sell_Tower_Image;
        name_text = im->Tower_Name_Text;
        power_text = im->Tower_Power_Text;
        speed_text = im->Tower_Speed_Text;
        sell_text = im->Tower_Sell_Text;
        price_text = im->place_Price_Text;
        ring = im->range_ring;
        cancel = im->Cancel;
        open_look = services.resources().load_picture("Image/Place/Open");
    }
};

}  // namespace nr::test
