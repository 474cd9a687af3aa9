#pragma once
#include "platform/component.hpp"
#include "platform/vec.hpp"

namespace nr {

/// A bar showing value / maximum. The minimum is 0; the value is always kept within 0..maximum:
/// a value set outside is clamped, and lowering the maximum below the value lowers the value.
class Slider : public ComponentOf<Slider> {
public:
    Slider() { no_frames(); }
    /// The current value.
    float value() const { return value_; }
    /// Sets the value, clamped into 0..maximum.
    void set_value(float v);
    /// The maximum.
    float max_value() const { return max_; }
    /// Sets the maximum (a negative one becomes 0) and clamps the value into the new range.
    void set_max_value(float m);
    /// Fill colour of the bar.
    Color fill{220, 40, 40, 255};
    /// Colour behind the fill.
    Color background{30, 30, 30, 200};

private:
    float value_ = 0.0f;
    float max_ = 1.0f;
};

}  // namespace nr
