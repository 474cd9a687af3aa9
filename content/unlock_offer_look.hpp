#pragma once
#include <vector>

#include "game/data/map_unlock.hpp"
#include "platform/component.hpp"

namespace nr {

class Image;
class Label;

/// Dresses the unlock offer dialog when it opens: the offered kind's picture and name. The game
/// only tints the dialog's image; the offer is always the kind of the map in play.
class UnlockOfferLook : public ComponentOf<UnlockOfferLook> {
public:
    /// The dialog's tower image (the same one the game tints).
    Image* picture = nullptr;
    /// The label that names the offered kind.
    Label* name = nullptr;
    /// What each map offers, by map number.
    std::vector<MapUnlock> offers;
    /// The dialog opened: shows the kind that the map in play ("gamelevel") offers.
    void on_enable() override;
};

}  // namespace nr
