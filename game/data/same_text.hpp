#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace nr {

/// a == b, compared here rather than by the library's call: for the few characters of a name or
/// a number that is compared on every hit or every search, the call costs more than the compare.
/// Words of 8 or 4 bytes at a time, the last one ending at the text's end (it may overlap the one
/// before), so every byte is compared and none outside the texts is read.
inline bool same_text(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto same8 = [](const char* x, const char* y) {
        std::uint64_t u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        return u == v;
    };
    auto same4 = [](const char* x, const char* y) {
        std::uint32_t u, v;
        std::memcpy(&u, x, 4);
        std::memcpy(&v, y, 4);
        return u == v;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (!same8(p + i, q + i)) return false;
        return same8(p + n - 8, q + n - 8);
    }
    if (n >= 4) return same4(p, q) && same4(p + n - 4, q + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

}  // namespace nr
