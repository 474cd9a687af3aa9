#pragma once
#include <string>
#include <string_view>

namespace nr {

class Label;

/// Shows `prefix` followed by `value` in decimal ("Enemy  " 22, "Lv " 5, "" 400) on `label`
/// (nothing when it is null). Reuses the label's text buffer, so a frame that updates counters
/// allocates nothing.
void show_number(Label* label, std::string_view prefix, int value);

/// A float as the panels show it: at most 7 significant digits, no trailing zeros (1.5, 0.2, 2, 1.75).
std::string float_text(float v);

}  // namespace nr
