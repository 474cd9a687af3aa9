// Tower unlocking of Ingame_Manager: the offer when a map's level is reached, and its acceptance.
#include "game/data/balance.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/sound_effects.hpp"
#include "game/data/stored_reads.hpp"
#include "game/match/active_manager.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/progress/tower_stat.hpp"
#include "platform/image.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

// The map number's offer, or none for a number that is no map.
MapUnlock offer_of(const std::vector<MapUnlock>& unlocks, int map) {
    if (map < 0 || map >= static_cast<int>(unlocks.size())) return {};
    return unlocks[static_cast<std::size_t>(map)];
}

}  // namespace

void Ingame_Manager::UnRock_Tower_UI_Active(int gamelevel) {
    const MapUnlock offer = offer_of(map_unlocks, gamelevel);
    if (!offer.offers()) return;
    // The level must match exactly: a game resumed past it gets no offer.
    if (Current_Level != offer.level) return;
    if (settings().get_int(row_of(offer.kind).unlock_key, 0) != 0) return;
    UnRock_Tower_Image(static_cast<int>(index_of(offer.kind)));
}

void Ingame_Manager::UnRock_Tower_Image(int i) {
    UnRock_Tower_UI.get()->set_active(true);
    play_sfx(services(), Sfx::Unlock);
    if (i < 0 || i >= static_cast<int>(Tower_List.size())) return;
    unrock_Tower_Image->color = Tower_List[static_cast<std::size_t>(i)].Tower().get()->get_component<Image>()->color;
}

void Ingame_Manager::UnRock_Tower() {
    Settings& s = settings();
    // The same guarded read as the map in play: the offer came from that map.
    const MapUnlock offer = offer_of(map_unlocks, stored_map_number(s, map_count()));
    if (offer.offers()) s.set_int(row_of(offer.kind).unlock_key, 1);
    UnRock_Tower_UI.get()->set_active(false);
    Ac_Manager->Active_Tower_Map();
    Tower_Stat->Stat_Point += balance::unlock_stat_points;
    Tower_Stat->Stat_Save();
}

}  // namespace nr
