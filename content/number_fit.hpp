#pragma once
#include "platform/component.hpp"

namespace nr {

class Label;

/// Keeps a number label (money) on one line of its rect however many digits it gets: past what
/// the rect holds at `largest` the font shrinks in step with the length. View only.
class NumberFit : public ComponentOf<NumberFit> {
public:
    /// The label, on this object.
    Label* text = nullptr;
    /// Font size while the number fits.
    float largest = 40.0f;
    /// Width of one digit as a share of the font size (the game's font draws digits alike).
    float digit_width = 0.66f;
    /// Finds the label on its own object.
    void awake() override;
    /// Sizes the font for the current text.
    void update(float dt) override;
};

}  // namespace nr
