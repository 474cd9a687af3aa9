#include "game/towers/laser_tower.hpp"

#include <algorithm>

#include "game/data/sound_effects.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/random.hpp"
#include "platform/scene_object.hpp"

namespace nr {

namespace {

bool beam_may_lie_on(const SceneObject& piece) {
    const std::string& n = piece.name();
    return n != "B" && n != "BB" && n != "S";
}

// The road of the map in play, when it has a piece the beam may lie on. Checked before drawing,
// so that the draw (which repeats until it hits such a piece) always ends.
SceneObject* beam_road(const Ingame_Manager* im) {
    SceneObject* road = im->Current_Road_Parents.get();
    if (!road) return nullptr;  // no map laid out yet
    const auto& pieces = road->children();
    bool any = std::any_of(pieces.begin(), pieces.end(), [](SceneObject* c) { return beam_may_lie_on(*c); });
    return any ? road : nullptr;
}

}  // namespace

void Laser_Tower::update(float dt) {
    if (wave_running()) {
        count -= dt * static_cast<float>(attack_speed);
        if (count <= 0.0f) {
            Creat_Laser();
            count = random().range(4.5f, 5.5f);
        }
        return;
    }
    Return_Beam();
    count = 0.0f;  // the first frame of the next wave lays a beam at once
}

void Laser_Tower::Return_Beam() {
    if (shot.get()) shot_Push();
    shot = ObjectRef();
}

void Laser_Tower::Creat_Laser() {
    Return_Beam();
    // No road piece to lie on, or no beam left: this interval passes without a beam.
    if (!beam_road(ingame_manager)) return;
    SceneObject* beam = Object_Pooling::take(pools().Laser_Shot_OP).get();
    if (!beam) return;
    shot = beam->ref();
    beam->set_active(true);
    beam->set_name(std::string(row_of(TowerKind::Laser).shot));
    play_sfx(services(), row_of(TowerKind::Laser).shot_sound);
    Set_Parents();
}

void Laser_Tower::shot_Push() {
    SceneObject* beam = shot.get();
    Object_Pooling& pools = this->pools();
    shot = ObjectRef();
    if (!beam) return;
    pools.Laser_Shot_OP.push_back(beam->ref());
    beam->set_parent(&pools.object());
    beam->set_active(false);
    beam->set_local_position(Vec3{});
}

void Laser_Tower::Set_Parents() {
    SceneObject* beam = shot.get();
    SceneObject* road = beam_road(ingame_manager);
    if (!beam || !road) return;
    Random& draw = random();
    SceneObject* piece = nullptr;
    do {
        piece = road->child(draw.range(0, road->child_count()));
    } while (!beam_may_lie_on(*piece));
    beam->set_parent(piece);
    beam->set_local_rotation(piece->name() == "H" ? 0.0f : 90.0f);
    beam->set_local_position(Vec3{});
}

}  // namespace nr
