// The templates that the pools and the building copy: monster, shots, beam, strike, towers.
#include "content/trigger_layers.hpp"
#include "content/need.hpp"
#include "content/scene_parts.hpp"
#include "game/data/tower_kinds.hpp"
#include "content/ui_kit.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/towers/tower_behaviour.hpp"
#include "game/towers/tower_behaviours.hpp"
#include "game/units/monster.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/slider.hpp"
#include "platform/trigger.hpp"

namespace nr {

namespace {

// What a monster's stay checks of the other side is its name: a tower (the one thing on the range
// layer) never carries the name of a shot that hurts while it touches.
constexpr bool no_tower_named_like_a_lasting_shot() {
    for (const TowerKindRow& r : tower_kinds)
        for (TowerKind lasting : {TowerKind::Fire, TowerKind::Laser})
            if (r.name == row_of(lasting).shot || r.template_name == row_of(lasting).shot) return false;
    return true;
}
static_assert(no_tower_named_like_a_lasting_shot());

void build_monster(SceneParts& p) {
    SceneObject& m = make_image(*p.templates, "Monster", "Image/Monster/Lv1", Size{96.0f, 96.0f}, Pos{});
    auto& monster = m.add_component<Monster>();
    monster.Money_Image = p.services.resources().load_picture("Image/Monster/Money");
    monster.DeMoney_Image = p.services.resources().load_picture("Image/Monster/DeMoney");
    monster.ingame_manager = p.ingame_manager;
    // A range's stay does nothing to a monster with health left (it is hurt by shots, beams and
    // strikes, whose names it checks; a tower is named otherwise): the world skips those calls.
    // One left at no health hears them again (see the half shot in Monster::on_trigger_enter).
    monster.hear_stays_from(static_cast<LayerBits>(~trigger_layer::tower_range));
    auto& body = m.add_component<CircleTrigger>();
    body.set_layer(trigger_layer::monster);
    body.set_radius(36.0f);
    // Child 0: the level name under the monster.
    make_label(m, "Name", "Lv1", Size{130.0f, 34.0f}, Pos{0.0f, -62.0f}, {.size = 26.0f, .outline = true});
    // The health bar above it; Monster_Setting sets its maximum.
    SceneObject& hp = make_node(m, "HP", Size{90.0f, 12.0f}, Pos{0.0f, 58.0f});
    auto& bar = hp.add_component<Slider>();
    bar.fill = Color{96, 220, 72, 255};
    bar.background = Color{40, 16, 16, 220};
    bar.set_max_value(100.0f);
    bar.set_value(100.0f);
    p.ingame_manager->Monster = &monster;
}

void build_shots(SceneParts& p) {
    for (const TowerKindRow& kind : tower_kinds) {
        std::string name(kind.shot);
        if (kind.behaviour == KindBehaviour::Beam) {
            // Lies along an "H" piece unturned, along the other pieces turned by 90 degrees.
            SceneObject& beam = make_image(*p.templates, name, kind.shot_picture, Size{200.0f, 24.0f}, Pos{});
            auto& box = beam.add_component<BoxTrigger>();
            box.set_layer(trigger_layer::beam);
            box.set_half_size({100.0f, 12.0f});
        } else if (kind.behaviour == KindBehaviour::Strike) {
            SceneObject& strike = make_image(*p.templates, name, kind.shot_picture, Size{90.0f, 90.0f}, Pos{});
            auto& circle = strike.add_component<CircleTrigger>();
            circle.set_layer(trigger_layer::strike);
            circle.set_radius(45.0f);
        } else {
            SceneObject& shot = make_image(*p.templates, name, kind.shot_picture, Size{24.0f, 24.0f}, Pos{});
            auto& circle = shot.add_component<CircleTrigger>();
            circle.set_layer(trigger_layer::shot);
            circle.set_radius(12.0f);
            add_shot_behaviour(shot);  // its flight to the target
        }
    }
}

// A short barrel on a pivot at the tower's centre, pointing up until the tower has a target: a
// dark rim round a light core, so it reads on every tower picture.
void add_aim(SceneObject& tower) {
    SceneObject& pivot = make_node(tower, "Aim");
    SceneObject& barrel = make_image(pivot, "Barrel", "", Size{18.0f, 40.0f}, Pos{0.0f, 58.0f}, Color{20, 22, 32, 230});
    make_image(barrel, "Tip", "", Size{8.0f, 30.0f}, Pos{}, Color{255, 240, 190, 255});
}

void build_towers(SceneParts& p) {
    Ingame_Manager& im = *p.ingame_manager;
    for (std::size_t i = 0; i < tower_kind_count; ++i) {
        const TowerKindRow& kind = tower_kinds[i];
        // A place's only child is its tower; the tower's children are its shots, and for a
        // single-target kind first its aim, the pointer that turns towards the target.
        SceneObject& t = make_image(*p.templates, std::string(kind.template_name), kind.picture, Size{110.0f, 110.0f}, Pos{});
        if (kind.behaviour == KindBehaviour::SingleTarget) add_aim(t);
        // Its shots come and go under it: room for the whole pool, so no volley allocates.
        t.reserve_children(static_cast<std::size_t>(kind.pool_copies));
        if (kind.range > 0.0f) {
            auto& range = t.add_component<CircleTrigger>();
            range.set_layer(trigger_layer::tower_range);
            range.set_radius(kind.range);
        }
        t.add_component<Button>();
        // The kind's behaviour, and its button bound to the kind's click operation (on every copy).
        add_tower_behaviour(t, kind.name);
        need<TowerBehaviour>(t).ingame_manager = p.ingame_manager;
        im.tower_templates[i] = t.ref();
    }
}

}  // namespace

void build_templates(SceneParts& p) {
    build_monster(p);
    build_shots(p);
    build_towers(p);
}

}  // namespace nr
