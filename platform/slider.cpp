/*
 * Keeps a bar's value between 0 and its maximum; NaN counts as 0 for either.
 */
#include "platform/slider.hpp"

#include <cmath>

namespace nr {

void Slider::set_value(float v) {
    if (std::isnan(v)) v = 0.0f;
    value_ = v < 0.0f ? 0.0f : (v > max_ ? max_ : v);
}

void Slider::set_max_value(float m) {
    if (std::isnan(m) || m < 0.0f) m = 0.0f;
    max_ = m;
    set_value(value_);
}

}  // namespace nr
