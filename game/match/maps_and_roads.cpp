// Maps and roads of Ingame_Manager: which of the maps is laid out, and the path its road
// gives the monsters.
#include "game/data/stored_reads.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/settings.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void Ingame_Manager::Map_Setting() {
    // A stored number outside the maps plays map 0 rather than leaving every map hidden. The
    // scene's build checks that every map has its road and its place parent.
    const int m = stored_map_number(settings(), map_count());
    for (int i = 0; i < map_count(); ++i) {
        ObjectRef road = Road_Parents_List[static_cast<std::size_t>(i)];
        ObjectRef places = Tower_Place_Parents_List[static_cast<std::size_t>(i)];
        road.get()->set_active(i == m);
        places.get()->set_active(i == m);
        if (i == m) {
            Current_Road_Parents = road;
            Current_Tower_Parents = places;
        }
    }
}

void Ingame_Manager::BT_Setting() {
    BP_Transfrom.clear();
    Start_Transfrom.clear();
    SceneObject* road = Current_Road_Parents.get();
    if (!road) return;  // no map laid out yet
    for (SceneObject* c : road->children()) {
        const std::string& n = c->name();
        if (n == "B" || n == "BB")
            BP_Transfrom.push_back(c->local_position());
        else if (n == "S" || n == "SS")
            Start_Transfrom.push_back(c->local_position());
    }
}

}  // namespace nr
