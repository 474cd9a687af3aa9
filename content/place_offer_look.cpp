#include "content/place_offer_look.hpp"

#include "game/data/balance.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void PlaceOfferLook::update(float /*dt*/) {
    SceneObject* b = buy.get();
    if (!b || !ingame) return;
    const SceneObject* place = ingame->current_Place.get();
    const bool for_sale = place && balance::place_price(place->name()) > 0;
    if (shown_ == static_cast<int>(for_sale)) return;
    shown_ = static_cast<int>(for_sale);
    // Out of sight rather than inactive: a press where it stood still reaches Buy_Place, which
    // refuses an "X" place as it always did.
    if (Image* look = b->get_component<Image>()) look->color.a = for_sale ? 255 : 0;
    if (SceneObject* t = b->find("Text"))
        if (Label* caption = t->get_component<Label>()) caption->color.a = for_sale ? 255 : 0;
    show_text(title, for_sale ? "buy.title" : "buy.title_x");
    show_text(hint, for_sale ? "buy.hint" : "buy.hint_x");
}

}  // namespace nr
