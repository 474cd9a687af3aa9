#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/settings.hpp"

// What differs between the game as a desktop program and the game in a browser page: who runs
// the frames, where the player's store lives, and what is left once the game has quit. One
// implementation of these is linked, chosen at build time (platform/desktop or platform/web).

namespace nr::host {

/// Calls `frame` once per display refresh (`refresh_hz` a second) until it returns false, then
/// `finished` once. On the desktop this is a loop that returns after `finished`. In a browser
/// the page's animation frames call `frame` and this never returns to its caller; warning: the
/// callers' stack is given back before the first frame, so whatever `frame` and `finished` use
/// must live on the heap (capture nothing by reference). A hidden page gets no frames.
void run_frames(int refresh_hz, std::function<bool()> frame, std::function<void()> finished);

/// The player's settings store: settings.db in `data_dir` on the desktop (throws
/// std::runtime_error when it cannot be opened), the page's local storage in a browser.
std::unique_ptr<Settings> open_player_store(const std::string& data_dir);

/// True where files written to the data folder outlive the run; a page's files live in memory.
bool files_last();

/// True once (and then false again) when the host's own back control was used since the last
/// call: the browser's back button in a page. The desktop has none beyond the keys.
bool take_back_press();

/// Called once the game has quit and saved: the desktop process then ends by itself; a page,
/// which cannot close itself, shows its closed screen with a button to play again.
void after_quit();

}  // namespace nr::host
