#include "platform/settings.hpp"

#include <climits>
#include <cmath>

namespace nr {

ReadBack Settings::read_stored(std::string_view key) const {
    // The interface has no "has key": two different defaults that both come back mean absent.
    const int i1 = get_int(key, INT_MIN), i2 = get_int(key, INT_MAX);
    if (i1 == i2) return i1;
    const float f1 = get_float(key, 1.0f), f2 = get_float(key, 2.0f);
    if (f1 == f2 || (std::isnan(f1) && std::isnan(f2))) return f1;
    return std::monostate{};
}

}  // namespace nr
