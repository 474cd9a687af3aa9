#pragma once
#include <string>
#include <string_view>

#include "game/data/same_text.hpp"
#include "platform/label.hpp"

namespace nr {

/// Shows `prefix` followed by `value` in decimal ("Enemy  " 22, "Lv " 5, "" 400) on `label`
/// (nothing when it is null). Reuses the label's text buffer, so a frame that updates counters
/// allocates nothing.
void show_number(Label* label, std::string_view prefix, int value);

/// A counter label that is shown again and again with mostly the same number (the money, on
/// every hit): show() does what show_number(label, "", value) does, but when the label still
/// holds the text it wrote last for the same value, it skips writing the number out.
class ShownCounter {
public:
    void show(Label* label, int value) {
        // Inline: the money is shown again on every hit, nearly always unchanged.
        if (label && label == label_ && value == value_ && same_text(label->text, text_)) return;
        show_changed(label, value);
    }

private:
    void show_changed(Label* label, int value);

    const Label* label_ = nullptr;
    int value_ = 0;
    std::string text_;  // what the label held right after the last show()
};

/// A float as the panels show it: at most 7 significant digits, no trailing zeros (1.5, 0.2, 2, 1.75).
std::string float_text(float v);

}  // namespace nr
