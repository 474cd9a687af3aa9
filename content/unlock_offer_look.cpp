#include "content/unlock_offer_look.hpp"

#include "game/data/stored_reads.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/data/kind_texts.hpp"
#include "platform/local_text.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/settings.hpp"

namespace nr {

void UnlockOfferLook::on_enable() {
    // The same guarded read as the offer: a stored number that is no map plays, and offers, map 0.
    const int map = stored_map_number(services().settings(), static_cast<int>(offers.size()));
    if (map < 0 || map >= static_cast<int>(offers.size())) return;
    const MapUnlock offer = offers[static_cast<std::size_t>(map)];
    if (!offer.offers()) return;
    const TowerKindRow& kind = row_of(offer.kind);
    if (picture) picture->picture = services().resources().load_picture(kind.picture);
    show_text(name, kind_text_key(kind.name, "name"));
}

}  // namespace nr
