#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nr {

/// Width of a piece of UTF-8 text in pixels, as the font draws it.
using MeasureText = std::function<int(std::string_view)>;

/// Splits `text` into the lines to draw: '\n' always breaks; a line wider than `max_width` is wrapped
/// at spaces, and a single word wider than that is broken between characters (Hangul runs often have
/// no spaces). `max_width` <= 0 turns wrapping off.
std::vector<std::string> layout_lines(std::string_view text, int max_width, const MeasureText& measure);

}  // namespace nr
