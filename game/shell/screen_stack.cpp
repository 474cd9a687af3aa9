#include "game/shell/screen_stack.hpp"

#include <algorithm>

namespace nr {

void ScreenStack::reset(ObjectRef root) {
    stack_.assign(1, root);
    set_active(root, true);
}

void ScreenStack::close_above(std::size_t keep) {
    while (stack_.size() > keep) {
        set_active(stack_.back(), false);
        stack_.pop_back();
    }
}

void ScreenStack::push(ObjectRef screen) {
    // Only the screens that really go are hidden: the one that stays is never switched off and
    // on again (that would end and restart its contacts).
    if (auto it = std::find(stack_.begin(), stack_.end(), screen); it != stack_.end()) {
        close_above(static_cast<std::size_t>(it - stack_.begin()) + 1);
    } else {
        if (!stack_.empty()) set_active(stack_.back(), false);
        stack_.push_back(screen);
    }
    set_active(screen, true);
}

void ScreenStack::replace(ObjectRef screen) {
    if (!at_root() && stack_.back() != screen) {
        set_active(stack_.back(), false);
        stack_.pop_back();
    }
    push(screen);
}

bool ScreenStack::pop() {
    if (at_root()) return false;
    close_above(stack_.size() - 1);
    set_active(stack_.back(), true);
    return true;
}

void ScreenStack::pop_to_root() {
    if (stack_.empty()) return;
    close_above(1);
    set_active(stack_.back(), true);
}

}  // namespace nr
