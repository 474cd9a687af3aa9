// Maps and roads of Ingame_Manager: which of the nine maps is laid out, and the path its road
// gives the monsters.
#include "game/data/stored_reads.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/scene.hpp"

namespace nr {

void Ingame_Manager::Map_Setting() {
    Road_Parents_List.clear();
    Tower_Place_Parents_List.clear();
    Road_Parents_List = {Easy0_Road, Easy1_Road, Easy2_Road, Normal0_Road, Normal1_Road,
                         Normal2_Road, Hard0_Road, Hard1_Road, Hard2_Road};
    Tower_Place_Parents_List = {Easy0_Tower, Easy1_Tower, Easy2_Tower, Normal0_Tower, Normal1_Tower,
                                Normal2_Tower, Hard0_Tower, Hard1_Tower, Hard2_Tower};
    // A stored number outside 0..8 plays map 0 rather than leaving every map hidden.
    const int m = stored_map_number(scene().settings());
    for (int i = 0; i < map_count; ++i) {
        ObjectRef road = Road_Parents_List[static_cast<std::size_t>(i)];
        ObjectRef places = Tower_Place_Parents_List[static_cast<std::size_t>(i)];
        if (SceneObject* o = road.get()) o->set_active(i == m);
        if (SceneObject* o = places.get()) o->set_active(i == m);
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
    if (!road) return;
    for (SceneObject* c : road->children()) {
        const std::string& n = c->name();
        if (n == "B" || n == "BB")
            BP_Transfrom.push_back(c->local_position());
        else if (n == "S" || n == "SS")
            Start_Transfrom.push_back(c->local_position());
    }
}

}  // namespace nr
