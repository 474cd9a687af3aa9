#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Ingame_Manager;
class Label;

/// The buying panel shows its Buy button only for a place that can be bought: an "X" place shows
/// its panel (the price reads "X" and the hint says why) with the button out of sight. Put it on
/// the buying panel.
class PlaceOfferLook : public ComponentOf<PlaceOfferLook> {
public:
    /// The match controller (the selected place).
    Ingame_Manager* ingame = nullptr;
    /// The Buy button.
    ObjectRef buy;
    /// The panel's title and hint: what the place offers, so an "X" place does not read as for sale.
    Label* title = nullptr;
    Label* hint = nullptr;
    /// Shows or hides the Buy button's look for the place selected now.
    void update(float dt) override;

private:
    int shown_ = -1;  // 1 for sale, 0 not, -1 nothing shown yet
};

}  // namespace nr
