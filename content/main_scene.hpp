#pragma once
#include "content/assets.hpp"

namespace nr {

class Scene;

/// Builds the game's one scene into an empty `scene`: the screens under "Canvas" (1080 x 1920),
/// the nine maps from <assets>/maps, the templates, the pools and the controllers, with every
/// component field and button bound. Call before the first frame; the frame loop then wakes it.
/// Throws MapFileError (file, field, reason) when a map file is missing or malformed.
void build_main_scene(Scene& scene, const Assets& assets);

}  // namespace nr
