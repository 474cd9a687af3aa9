#pragma once

namespace nr {

class Scene;

/// Builds the stand-in scene shown until the game's own scene exists: a "Canvas" (1080 x 1920)
/// with a "Counter_Text" label ("Presses: N") and a "Count_Btn" button that counts presses and
/// stores the count under "demo_presses".
void build_demo_scene(Scene& scene);

}  // namespace nr
