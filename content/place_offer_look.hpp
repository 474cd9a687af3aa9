#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Ingame_Manager;

/// The buying panel offers a Buy button only for a place that can be bought: an "X" place shows
/// its panel (the price reads "X" and the hint says why) without one. Put it on the buying panel.
class PlaceOfferLook : public ComponentOf<PlaceOfferLook> {
public:
    /// The match controller (the selected place).
    Ingame_Manager* ingame = nullptr;
    /// The Buy button.
    ObjectRef buy;
    /// Shows or hides the Buy button for the place selected now.
    void update(float dt) override;
};

}  // namespace nr
