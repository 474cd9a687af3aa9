#pragma once
#include <filesystem>

namespace nr {

/// Replays a player's folder keeps: the newest ones.
inline constexpr int kept_replays = 3;

/// A new file name in `dir` (created when missing) for the replay of the game about to start,
/// "replay-YYYYMMDD-HHMMSS.txt" in UTC; the oldest replays there are removed so that, with the
/// new one, `kept_replays` remain. Never throws: a folder that cannot be made gives a name the
/// caller then fails to open.
std::filesystem::path new_replay_file(const std::filesystem::path& dir);

}  // namespace nr
