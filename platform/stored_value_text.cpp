/*
 * Turns an int or float into tagged text and back. The prefix picks the type on reading, so
 * "int:1" and "float:1" stay different values. Reading demands that the number fill the rest of
 * the text, then brings values outside the target type's range to its nearest limit, zero or an
 * infinity.
 */
#include "platform/stored_value_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/number_chars.hpp"

namespace nr {

namespace {

constexpr std::string_view kInt = "int:";
constexpr std::string_view kFloat = "float:";
// The largest float plus half a step: from here on a double rounds to infinity, below it to a float.
constexpr double kFloatOverflow = 0x1.ffffffp127;

}  // namespace

std::string stored_value_text(const StoredNumber& value) {
    char buf[64];
    if (const int* i = std::get_if<int>(&value)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *i);
        return std::string(kInt) + std::string(buf, end);
    }
    auto [end, ec] = float_to_chars(buf, buf + sizeof buf, std::get<float>(value));
    return std::string(kFloat) + std::string(buf, end);
}

std::optional<StoredNumber> parse_stored_value(std::string_view text) {
    if (text.starts_with(kInt)) {
        const std::string_view digits = text.substr(kInt.size());
        std::int64_t v = 0;
        const char* last = digits.data() + digits.size();
        auto [p, ec] = std::from_chars(digits.data(), last, v);
        // Checked before the range error, because from_chars moves past all the digits even when
        // they overflow; "12x" stops at the x and is refused.
        if (p != last || digits.empty()) return std::nullopt;
        if (ec == std::errc::result_out_of_range)
            return digits.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        if (ec != std::errc()) return std::nullopt;
        // Parsing in 64 bits leaves room to clamp: "int:3000000000" fits in v and becomes
        // 2147483647. Only numbers too long for 64 bits take the branch above, which goes by the
        // sign.
        if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
    if (text.starts_with(kFloat)) {
        const std::string_view digits = text.substr(kFloat.size());
        double v = 0.0;
        const char* last = digits.data() + digits.size();
        auto [p, ec] = double_from_chars(digits.data(), last, v);
        if (p != last || digits.empty()) return std::nullopt;
        if (ec == std::errc::result_out_of_range) {
            // Too small rounds to zero, too large becomes an infinity of its sign.
            const bool negative = digits.front() == '-';
            // The error does not say which end was passed, so the exponent's sign decides:
            // "1e-400" gives 0, "-1e400" gives minus infinity.
            const bool tiny = digits.find_first_of("eE") != std::string_view::npos &&
                              digits[digits.find_first_of("eE") + 1] == '-';
            if (tiny) return negative ? -0.0f : 0.0f;
            return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        }
        if (ec != std::errc()) return std::nullopt;
        // NaN fails both comparisons and passes through the cast still NaN.
        if (v >= kFloatOverflow) return std::numeric_limits<float>::infinity();
        if (v <= -kFloatOverflow) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(v);
    }
    return std::nullopt;
}

}  // namespace nr
