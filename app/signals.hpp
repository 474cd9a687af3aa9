#pragma once

namespace nr {

/// Makes SIGINT and SIGTERM set a flag instead of killing the game, so it can save and exit.
void install_stop_signals();
/// True once SIGINT or SIGTERM arrived.
bool stop_signalled();

}  // namespace nr
