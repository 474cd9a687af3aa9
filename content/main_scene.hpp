#pragma once
#include "content/assets.hpp"

namespace nr {

class Runner;
class Scene;

/// Builds the game's one scene into an empty `scene`: the screens under "Canvas" (1080 x 1920),
/// the maps that <assets>/maps/maps.json lists, the templates, the pools and the controllers, with every
/// component field and button bound. Call before the first frame; the frame loop then wakes it.
/// Throws MapFileError (file, field, reason) when the map list or a map file is missing or malformed.
/// `runner` is the frame loop that the match screen's speed and pause buttons drive (without one
/// they only change their looks).
void build_main_scene(Scene& scene, const Assets& assets, Runner* runner = nullptr);

}  // namespace nr
