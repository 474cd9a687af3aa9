#pragma once
#include <vector>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

class Ingame_Manager;
class Image;
class Label;

/// The building panel tells what the player can pay for: an open kind the money does not reach is
/// drawn dimmed with its price in red (it still takes the press, which is refused with a sound),
/// and a refused kind shakes its price. Put it on the building panel; content lists the buttons.
class AffordabilityLook : public ComponentOf<AffordabilityLook> {
public:
    /// One kind's button and the parts that show its state.
    struct Entry {
        ObjectRef button;
        Image* icon = nullptr;
        Label* price = nullptr;
        /// Catalogue index of the kind.
        std::size_t kind = 0;
        /// Where the price sits at rest.
        Vec3 price_home{};
        /// Real time the last shake began (negative: none).
        double shake_started = -1.0;
    };
    /// Seconds a refused price shakes, and how far, in canvas units.
    static constexpr double shake_seconds = 0.4;
    static constexpr float shake_reach = 12.0f;

    /// The match controller (money and the live prices).
    Ingame_Manager* ingame = nullptr;
    /// The building buttons in catalogue order.
    std::vector<Entry> entries;

    /// Shakes the price of the kind whose button is `pressed` (no button: nothing).
    void shake(const SceneObject* pressed);
    /// Dims what cannot be paid for and moves the shaking prices, on real time (a paused match
    /// still shows a refusal).
    void update(float dt) override;
};

}  // namespace nr
