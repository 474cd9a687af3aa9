#pragma once
#include <string>
#include <vector>

namespace nr {

/// Every text-table key the game's components ask for while playing (the panels, counters and
/// messages they write). The scene builder checks them at start-up, so a missing one stops the
/// game there rather than showing a key in the middle of a match.
std::vector<std::string> game_text_keys();

}  // namespace nr
