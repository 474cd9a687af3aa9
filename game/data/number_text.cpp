#include "game/data/number_text.hpp"

#include <charconv>

#include "platform/label.hpp"
#include "platform/number_chars.hpp"

namespace nr {

void show_number(Label* label, std::string_view prefix, int value) {
    if (!label) return;
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;  // an int always fits in 16 characters
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    // Counters are shown again many times a frame with the same value (the money on every hit).
    std::string& text = label->text;
    if (text.size() == prefix.size() + number.size() && std::string_view(text).starts_with(prefix) &&
        std::string_view(text).ends_with(number))
        return;
    text.assign(prefix);
    text.append(number);
}

void ShownCounter::show_changed(Label* label, int value) {
    show_number(label, "", value);
    label_ = label;
    value_ = value;
    if (label) text_ = label->text;
}

std::string float_text(float v) {
    char buf[32];
    auto [end, ec] = float_to_chars_general(buf, buf + sizeof buf, v, 7);
    (void)ec;  // 7 digits with sign and exponent always fit
    return std::string(buf, end);
}

}  // namespace nr
