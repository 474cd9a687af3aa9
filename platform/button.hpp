#pragma once
#include <functional>
#include <vector>

#include "platform/component.hpp"

namespace nr {

class SceneObject;

/// A pressable control. Its operations get the button's own object, so a binding made on a
/// template works on every copy of it.
class Button : public ComponentOf<Button> {
public:
    Button() { no_frames(); }
    /// One bound operation.
    using Action = std::function<void(SceneObject& self)>;
    /// Whether presses do anything (drawn dimmed when not).
    bool interactable = true;
    /// Binds an operation that receives the button's object.
    void on_click(Action a) { actions_.push_back(std::move(a)); }
    /// Binds an operation that needs nothing.
    void on_click(std::function<void()> f) {
        actions_.push_back([f = std::move(f)](SceneObject&) { f(); });
    }
    /// Removes every bound operation.
    void clear_actions() { actions_.clear(); }
    /// Number of bound operations.
    std::size_t action_count() const { return actions_.size(); }
    /// Calls the bound operations in order (Scene::press selects the control first).
    void invoke_actions();

private:
    std::vector<Action> actions_;
};

}  // namespace nr
