#pragma once

namespace nr {

class Scene;

/// Checks that every game component in `scene` has what content/ must give it: each field that
/// points outside the component's own object, and the parts of its own object it relies on.
/// Throws WiringError naming the first field or part that is missing ("Ingame_Manager::Money_Text
/// is not wired"), so a builder that forgets one stops start-up instead of leaving a control dead.
/// build_main_scene runs it last; the components then use their fields without checking them.
void check_wiring(const Scene& scene);

}  // namespace nr
