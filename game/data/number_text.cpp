#include "game/data/number_text.hpp"

#include <charconv>

#include "platform/label.hpp"
#include "platform/number_chars.hpp"

namespace nr {

namespace {

// The few characters of a counter compared in place (a library compare costs more than they do).
bool same_chars(const char* at, std::string_view want) {
    for (char c : want)
        if (*at++ != c) return false;
    return true;
}

// "00" to "99", two digits at a time.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// True when `text` is `prefix` followed by `value` in decimal: read from the last digits back,
// without writing the number out first.
bool shows(std::string_view text, std::string_view prefix, int value) {
    std::size_t end = text.size();
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    const auto last_two_are = [&](unsigned two) {
        const char* pair = digit_pairs + 2 * two;
        if (end < prefix.size() + 2 || text[end - 1] != pair[1] || text[end - 2] != pair[0]) return false;
        end -= 2;
        return true;
    };
    for (; magnitude >= 100; magnitude /= 100)
        if (!last_two_are(magnitude % 100)) return false;
    if (magnitude >= 10) {
        if (!last_two_are(magnitude)) return false;
    } else if (end <= prefix.size() || text[--end] != static_cast<char>('0' + magnitude)) {
        return false;
    }
    if (value < 0 && (end <= prefix.size() || text[--end] != '-')) return false;
    return end == prefix.size() && same_chars(text.data(), prefix);
}

}  // namespace

void show_number(Label* label, std::string_view prefix, int value) {
    if (!label) return;
    // Counters are shown again many times a frame with the same value (the money on every hit).
    std::string& text = label->text;
    if (shows(text, prefix, value)) return;
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;  // an int always fits in 16 characters
    text.assign(prefix);
    text.append(digits, static_cast<std::size_t>(end - digits));
}

std::string float_text(float v) {
    char buf[32];
    auto [end, ec] = float_to_chars_general(buf, buf + sizeof buf, v, 7);
    (void)ec;  // 7 digits with sign and exponent always fit
    return std::string(buf, end);
}

}  // namespace nr
