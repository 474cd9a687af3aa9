#pragma once
#include <climits>

namespace nr {

/// a + b, held at the ends of the int range: money and life are stored values that a changed file
/// may put next to a limit, and one more kill or arrival must not wrap them round.
inline int saturating_add(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace nr
