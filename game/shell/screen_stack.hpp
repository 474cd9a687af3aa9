#pragma once
#include <cstddef>
#include <vector>

#include "platform/object_ref.hpp"

namespace nr {

/// The screens the player has opened, the main menu at the bottom: opening pushes, back pops.
/// Only the screen on top is shown. The back key, the Back buttons and the MENU button all step
/// back through it (Game_Manager::go_back), so the way back is decided in one place.
class ScreenStack {
public:
    /// Starts over with `root` alone, shown (the main menu at start-up).
    void reset(ObjectRef root);
    /// Opens `screen` over the top one, which hides. A screen already on the stack is not put on
    /// twice: the stack goes back to it.
    void push(ObjectRef screen);
    /// Puts `screen` in the place of the top one (the map selection gives way to the match); on
    /// the root alone it opens over it, so the root stays at the bottom.
    void replace(ObjectRef screen);
    /// Hides the top screen and shows the one under it; false, and nothing changes, at the root.
    bool pop();
    /// Closes everything over the root and shows the root.
    void pop_to_root();
    /// The screen on top; empty before reset().
    ObjectRef top() const { return stack_.empty() ? ObjectRef() : stack_.back(); }
    /// True while no screen is open over the root.
    bool at_root() const { return stack_.size() <= 1; }

private:
    // Hides and removes the screens above the first `keep`.
    void close_above(std::size_t keep);

    std::vector<ObjectRef> stack_;
};

}  // namespace nr
