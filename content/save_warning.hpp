#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class SceneObject;

/// Shows the notice `Save_Warning` over every screen while the settings store cannot save, with
/// the reason, and hides it once a commit goes through again. Lives on an object that stays
/// active (the canvas), since the notice itself is hidden most of the time.
class SaveWarning : public ComponentOf<SaveWarning> {
public:
    /// The notice: an object with a Label.
    ObjectRef notice;

    /// Follows the store's state, once a frame.
    void update(float dt) override;

private:
    std::string shown_;  // the problem the label shows now
};

/// The notice's text for a store problem, in English and Korean (the reason as the store says it).
std::string save_warning_text(const std::string& problem);

}  // namespace nr
