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

// True when `text` is `prefix` followed by `value` in decimal: read from the last digit back,
// without writing the number out first.
bool shows(std::string_view text, std::string_view prefix, int value) {
    std::size_t end = text.size();
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        if (end <= prefix.size() || text[--end] != static_cast<char>('0' + magnitude % 10)) return false;
        magnitude /= 10;
    } while (magnitude != 0);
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
