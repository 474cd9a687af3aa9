/*
 * Splits text into drawable lines, first at newlines, then at spaces, and last between characters.
 * Each stage appends finished lines to one shared output vector, and widths come only from the
 * caller's measuring function, so nothing here depends on a font.
 */
#include "platform/sdl/text_layout.hpp"

#include <algorithm>

namespace nr {
namespace {

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray continuation bytes).
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Breaks one overlong word between characters; the last piece is returned to go on filling.
std::string break_word(std::string_view word, int max_width, const MeasureText& measure,
                       std::vector<std::string>& out) {
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        // Clamped to the bytes left, so a sequence cut off at the end of the word is not read past
        // it.
        std::size_t n = std::min(utf8_length(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string next = piece + std::string(word.substr(i, n));
        // A piece takes at least one character even if that alone is too wide, so no empty lines
        // come out.
        if (!piece.empty() && measure(next) > max_width) {
            out.push_back(std::move(piece));
            piece = std::string(word.substr(i, n));
        } else {
            piece = std::move(next);
        }
        i += n;
    }
    return piece;
}

void wrap_line(std::string_view line, int max_width, const MeasureText& measure, std::vector<std::string>& out) {
    if (max_width <= 0 || measure(line) <= max_width) {
        out.emplace_back(line);
        return;
    }
    std::string current;
    bool first = true;
    while (true) {
        std::size_t space = line.find(' ');
        std::string_view word = line.substr(0, space);
        std::string candidate = first ? std::string(word) : current + " " + std::string(word);
        if (measure(candidate) <= max_width) {
            current = std::move(candidate);
        } else {
            if (!first) out.push_back(std::move(current));
            // With one unit per letter and a limit of 5, "ab cdefgh" pushes "ab", then "cdefg",
            // and keeps "h" as the current line, which the next word may still join.
            current = measure(word) > max_width ? break_word(word, max_width, measure, out) : std::string(word);
        }
        first = false;
        if (space == std::string_view::npos) break;
        line = line.substr(space + 1);
    }
    out.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> layout_lines(std::string_view text, int max_width, const MeasureText& measure) {
    std::vector<std::string> out;
    while (true) {
        std::size_t nl = text.find('\n');
        wrap_line(text.substr(0, nl), max_width, measure, out);
        // Checked after wrapping, so the text behind the last newline counts too: "a\n" gives "a"
        // and an empty line, and empty text gives one empty line.
        if (nl == std::string_view::npos) break;
        text = text.substr(nl + 1);
    }
    return out;
}

}  // namespace nr
