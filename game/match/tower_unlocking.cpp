// Tower unlocking of Ingame_Manager: the offer when a map's level is reached, and its acceptance.
#include "game/data/saved_keys.hpp"
#include "game/data/sound_effects.hpp"
#include "game/data/stored_reads.hpp"
#include "game/match/active_manager.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/progress/tower_stat.hpp"
#include "platform/image.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

// Map k offers its kind (catalogue index k + 2) when the level reaches 10 * (k + 1).
constexpr int unlock_level(int map) { return 10 * (map + 1); }

bool is_map_number(int n) { return n >= 0 && n < static_cast<int>(keys::unlock.size()); }

}  // namespace

void Ingame_Manager::UnRock_Tower_UI_Active(int gamelevel) {
    if (!is_map_number(gamelevel)) return;
    // The level must match exactly: a game resumed past it gets no offer.
    if (Current_Level != unlock_level(gamelevel)) return;
    if (scene().settings().get_int(keys::unlock[static_cast<std::size_t>(gamelevel)], 0) != 0) return;
    UnRock_Tower_Image(gamelevel + 2);
}

void Ingame_Manager::UnRock_Tower_Image(int i) {
    if (SceneObject* dialog = UnRock_Tower_UI.get()) dialog->set_active(true);
    play_sfx(scene(), Sfx::Unlock);
    if (!unrock_Tower_Image || i < 0 || i >= static_cast<int>(Tower_List.size())) return;
    SceneObject* tmpl = Tower_List[static_cast<std::size_t>(i)].Tower().get();
    if (const Image* look = tmpl ? tmpl->get_component<Image>() : nullptr) unrock_Tower_Image->color = look->color;
}

void Ingame_Manager::UnRock_Tower() {
    Settings& s = scene().settings();
    // The same guarded read as the map in play: the offer came from that map.
    const int map = stored_map_number(s);
    if (is_map_number(map)) s.set_int(keys::unlock[static_cast<std::size_t>(map)], 1);
    if (SceneObject* dialog = UnRock_Tower_UI.get()) dialog->set_active(false);
    if (Ac_Manager) Ac_Manager->Active_Tower_Map();
    if (Tower_Stat) {
        Tower_Stat->Stat_Point += 1;
        Tower_Stat->Stat_Save();
    }
}

}  // namespace nr
