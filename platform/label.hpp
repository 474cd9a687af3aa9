#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/vec.hpp"

namespace nr {

/// Horizontal placement of text in its rect.
enum class TextAlign { Left, Center, Right };

/// A text label drawn inside its object's rect; '\n' breaks lines.
class Label : public ComponentOf<Label> {
public:
    Label() { no_frames(); }
    /// The text shown.
    std::string text;
    /// Text colour.
    Color color{255, 255, 255, 255};
    /// Font size in canvas units (line height is about 1.25 of it).
    float font_size = 48.0f;
    /// Placement in the rect.
    TextAlign align = TextAlign::Center;
    /// Draw a dark outline around the glyphs (readable on busy backgrounds).
    bool outline = false;
};

}  // namespace nr
