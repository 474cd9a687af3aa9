#pragma once
// The match scene plus what building and fighting need: the eleven tower templates with their
// behaviours and buttons, flying shots, beam and strike templates, the building, buying,
// information and sell panels with their buttons, the place looks and the range ring, wired the
// way the game's scene wires them.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/trigger_layers.hpp"
#include "game/data/saved_keys.hpp"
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

/// Radius of every tower range in this scene.
inline constexpr float tower_range = 200.0f;

/// Place indices of the fixture's maps by kind (see place_names): 0 "R", 1 "N", 2 "X", 3 open,
/// 4 "R", 5 "N".
inline constexpr int open_place = 3;

/// The match scene with everything building and fighting need, and helpers to drive it.
struct TowerScene : MatchScene {
    /// Tower templates in catalogue order.
    std::array<SceneObject*, 11> tower_templates{};
    /// The building panel's buttons in catalogue order.
    std::array<SceneObject*, 11> build_buttons{};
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

    /// Builds the match scene and adds the building parts; nothing has run yet.
    explicit TowerScene(std::uint32_t seed = 1) : MatchScene(seed) { add_building(); }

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
        scene.walk([&](const SceneObject& o) {
            if (templates.count(&o)) return false;
            for (std::string_view k : keys::shot_names)
                if (o.name() == k) out.push_back(&o);
            return true;
        });
        return out;
    }

private:
    Label& text(SceneObject& parent, const char* name) {
        SceneObject& o = scene.create(name, &parent);
        return o.add_component<Label>();
    }
    SceneObject& ui_button(SceneObject& parent, const std::string& name) {
        SceneObject& o = scene.create(name, &parent);
        o.set_size({100, 100});
        o.add_component<Image>();
        o.add_component<Button>();
        return o;
    }

    void add_building() {
        Resources& res = scene.resources();
        cancel = res.load_picture("Image/Place/Cancel");
        open_look = res.load_picture("Image/Place/Open");
        PhysicsWorld& physics = scene.physics();
        physics.set_layers_meet(trigger_layer::monster, trigger_layer::tower_range, true);
        physics.set_layers_meet(trigger_layer::monster, trigger_layer::beam, true);
        physics.set_layers_meet(trigger_layer::monster, trigger_layer::strike, true);

        Ingame_Manager* m = im;
        // Places: "X" shows Cancel, open places their own look; all press Click_Place.
        for (SceneObject* parent : places)
            for (SceneObject* p : parent->children()) {
                auto* img = p->get_component<Image>();
                if (p->name() == "X") img->picture = cancel;
                else if (p->name() != "R" && p->name() != "N") img->picture = open_look;
                p->get_component<Button>()->on_click([m] { m->Click_Place(); });
            }
        im->Cancel = cancel;

        // Shots: the flying kinds get their flight; beam and strike get their own shapes.
        for (SceneObject* s : shot_templates) {
            add_shot_behaviour(*s);
            if (auto* flight = s->get_component<bullet>()) flight->pools = pool;
        }
        beam_template = &scene.create("Laser_Shot");
        auto& box = beam_template->add_component<BoxTrigger>();
        box.layer = trigger_layer::beam;
        box.half_size = {100.0f, 12.0f};
        beam_template->set_active(false);
        pool->Laser_Shot = beam_template;
        strike_template = &scene.create("Lightning_Shot");
        auto& circle = strike_template->add_component<CircleTrigger>();
        circle.layer = trigger_layer::strike;
        circle.radius = 45.0f;
        strike_template->set_active(false);
        pool->Lightning_Shot = strike_template;

        // Tower templates: a colour per kind, a range (none for the beam kinds), behaviour, button.
        for (std::size_t i = 0; i < 11; ++i) {
            std::string_view name = keys::tower_names[i];
            SceneObject& t = scene.create("tmpl_" + std::string(name));
            t.set_size({110, 110});
            t.add_component<Image>().color = Color{static_cast<std::uint8_t>(20 * i), 100, 200, 255};
            if (i != 5 && i != 7) {
                auto& range = t.add_component<CircleTrigger>();
                range.layer = trigger_layer::tower_range;
                range.radius = tower_range;
            }
            add_tower_behaviour(t, name);
            t.get_component<TowerBehaviour>()->ingame_manager = im;
            t.set_active(false);
            tower_templates[i] = &t;
            im->tower_templates[i] = &t;
        }

        // The building panel: one button per kind, named by the catalogue.
        for (std::size_t i = 0; i < 11; ++i) {
            SceneObject& b = ui_button(*tower_ui, std::string(keys::tower_names[i]));
            b.get_component<Button>()->on_click([m] { m->Install_Tower(); });
            build_buttons[i] = &b;
        }
        // The buying panel.
        price_text = &text(*unrock_ui, "place_Price_Text");
        buy_btn = &ui_button(*unrock_ui, "Buy_Btn");
        buy_btn->get_component<Button>()->on_click([m] { m->Buy_Place(); });
        im->place_Price_Text = price_text;
        // The information panel.
        tower_image = &scene.create("Tower_Image", tower_information_ui);
        tower_image->add_component<Image>();
        name_text = &text(*tower_information_ui, "Tower_Name_Text");
        power_text = &text(*tower_information_ui, "Tower_Power_Text");
        speed_text = &text(*tower_information_ui, "Tower_Speed_Text");
        sell_text = &text(*tower_information_ui, "Tower_Sell_Text");
        sell_btn = &ui_button(*tower_information_ui, "Sell_Btn");
        sell_btn->get_component<Button>()->on_click([m] { m->Click_Sell_Btn(); });
        im->Tower_Image = tower_image;
        im->Tower_Name_Text = name_text;
        im->Tower_Power_Text = power_text;
        im->Tower_Speed_Text = speed_text;
        im->Tower_Sell_Text = sell_text;
        // The sell dialog.
        sell_tower_ui = &scene.create("Sell_Tower_UI", ingame);
        sell_tower_image = &scene.create("Sell_Tower_Image", sell_tower_ui).add_component<Image>();
        sell_ok_btn = &ui_button(*sell_tower_ui, "Sell_OK_Btn");
        sell_ok_btn->get_component<Button>()->on_click([m] { m->Sell_Tower(); });
        sell_tower_ui->set_active(false);
        im->Sell_Tower_UI = sell_tower_ui;
        im->Sell_Tower_Image = sell_tower_image;
        // The range ring.
        SceneObject& ring_object = scene.create("Range_Ring", ingame);
        ring = &ring_object.add_component<RangeRing>();
        ring->panel = tower_information_ui;
        ring_object.set_active(false);
        im->range_ring = ring;
    }
};

}  // namespace nr::test
