#pragma once
#include <string>
#include <vector>

#include "platform/vec.hpp"

namespace nr {

/// What the player did this frame; the backend fills it before the frame, the loop clears it after.
struct Input {
    /// The back key (Escape, the phone's back button) went down this frame.
    bool back_pressed = false;
    /// Pointer presses (mouse button or touch) this frame, in canvas units.
    std::vector<Vec2> presses;
    /// Pointer releases this frame, in canvas units (kept in replays; no control reacts yet).
    std::vector<Vec2> releases;
    /// Where the pointer is, in canvas units.
    Vec2 pointer;
    /// The device's language as a lower-case code such as "en" or "ko".
    std::string system_language = "en";
    /// Clears the per-frame events.
    void end_frame() {
        back_pressed = false;
        presses.clear();
        releases.clear();
    }
};

}  // namespace nr
