#include "content/place_offer_look.hpp"

#include "game/data/balance.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void PlaceOfferLook::update(float /*dt*/) {
    SceneObject* b = buy.get();
    if (!b || !ingame) return;
    const SceneObject* place = ingame->current_Place.get();
    const bool for_sale = place && balance::place_price(place->name()) > 0;
    if (b->active_self() != for_sale) b->set_active(for_sale);
    if (shown_ == static_cast<int>(for_sale)) return;
    shown_ = static_cast<int>(for_sale);
    show_text(title, for_sale ? "buy.title" : "buy.title_x");
    show_text(hint, for_sale ? "buy.hint" : "buy.hint_x");
}

}  // namespace nr
