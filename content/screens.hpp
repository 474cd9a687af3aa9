#pragma once
#include <span>

namespace nr {

struct SceneParts;

/// Makes one screen under parts.canvas: its root hidden (the screen stack shows it), its controls
/// bound to the controllers, and whatever opens it (a button on parts.menu calling
/// Game_Manager::open_screen). The back key and a Back button calling Game_Manager::go_back
/// close it like every other screen.
using ScreenBuilder = void (*)(SceneParts& parts);

/// Every screen's builder, in the order of content/screen_list.inc.
std::span<const ScreenBuilder> screen_builders();

}  // namespace nr
