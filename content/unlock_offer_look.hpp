#pragma once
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
    /// The dialog opened: shows the kind of the map in play ("gamelevel" + 2).
    void on_enable() override;
};

}  // namespace nr
