#include "game/data/number_text.hpp"

#include <charconv>

#include "platform/label.hpp"
#include "platform/number_chars.hpp"

namespace nr {

void show_number(Label* label, std::string_view prefix, int value) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;  // an int always fits in 16 characters
    label->text.assign(prefix);
    label->text.append(digits, end);
}

std::string float_text(float v) {
    char buf[32];
    auto [end, ec] = float_to_chars_general(buf, buf + sizeof buf, v, 7);
    (void)ec;  // 7 digits with sign and exponent always fit
    return std::string(buf, end);
}

}  // namespace nr
