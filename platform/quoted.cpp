#include "platform/quoted.hpp"

namespace nr {

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t utf8_length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    std::size_t n;
    unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

// The escaped text of at most `max` characters; `cut` tells whether some was left out.
std::string escaped(std::string_view text, std::size_t max, bool quote_marks, bool& cut) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t shown = 0, i = 0;
    while (i < text.size() && shown < max) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (quote_marks && (c == '\\' || c == '"')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = c >= 0x80 ? utf8_length(text.substr(i)) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
            ++shown;
            continue;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        ++i;
        ++shown;
    }
    cut = i < text.size();
    return out;
}

std::string length_note(std::string_view text) { return "... (" + std::to_string(text.size()) + " bytes)"; }

}  // namespace

std::string printable(std::string_view text, std::size_t max) {
    bool cut = false;
    std::string out = escaped(text, max, false, cut);
    return cut ? out + length_note(text) : out;
}

std::string quoted(std::string_view text, std::size_t max) {
    bool cut = false;
    // The length note stays outside the quotes, so the quotes hold only the input.
    std::string out = "\"" + escaped(text, max, true, cut) + "\"";
    return cut ? out + length_note(text) : out;
}

}  // namespace nr
