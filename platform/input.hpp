#pragma once
#include <string>
#include <vector>

#include "platform/vec.hpp"

namespace nr {

/// One edge of the pointer (mouse button or finger), in canvas units.
struct PointerEdge {
    /// True when the pointer went down, false when it was lifted.
    bool down = true;
    /// Where it happened.
    Vec2 at;
};

/// What the player did this frame; the backend fills it before the frame, the loop clears it after.
struct Input {
    /// The back key (Escape, the phone's back button) went down this frame.
    bool back_pressed = false;
    /// Whole clicks this frame (down and up at the same point), in canvas units: keys that stand
    /// for a button, tests.
    std::vector<Vec2> presses;
    /// The pointer going down and up this frame, in order: a button acts when the pointer is lifted
    /// over the button it went down on.
    std::vector<PointerEdge> edges;
    /// Where the pointer is, in canvas units.
    Vec2 pointer;
    /// True from the first key of a keyboard on (not the phone's back button): hints may name keys.
    bool keyboard_used = false;
    /// The device's language as a lower-case code such as "en" or "ko".
    std::string system_language = "en";
    /// Clears the per-frame events.
    void end_frame() {
        back_pressed = false;
        presses.clear();
        edges.clear();
    }
};

}  // namespace nr
