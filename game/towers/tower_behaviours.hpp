#pragma once
#include <string_view>

namespace nr {

class SceneObject;

/// Gives a tower template the behaviour component of its kind and binds its button (added when
/// missing) to the kind's click operation. The binding finds the component on the pressed object,
/// so it works on every copy of the template. `name` is the catalogue name ("Wood Tower"); any
/// other name adds nothing and returns false. Throws std::logic_error for a kind whose behaviour
/// has no shared class (only the single-target one is shared).
bool add_tower_behaviour(SceneObject& tower_template, std::string_view name);

/// Gives the template of a flying shot kind its flight (a `bullet`). Beams and strikes get none.
void add_shot_behaviour(SceneObject& shot_template);

}  // namespace nr
