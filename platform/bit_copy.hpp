#pragma once
#include <cstring>
#include <type_traits>

namespace nr {

/// The bits of `from` as a `To` of the same size, like std::bit_cast, which the web build's C++
/// library (libc++ 14) lacks.
template <class To, class From>
To bit_copy(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "bit_copy needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace nr
