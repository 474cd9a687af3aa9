#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/options.hpp"
#include "platform/settings.hpp"

namespace nr {

/// The settings store a run plays on, and the folder of its relative screenshot files.
struct StoreChoice {
    /// The store; null when the run must end (then `exit_code` is set).
    std::unique_ptr<Settings> settings;
    /// --data-dir, the per-user folder, or the current folder for a store in memory.
    std::filesystem::path data_dir;
    /// Set when the store could not be opened: 2, after the message was given.
    std::optional<int> exit_code;
};

/// Opens the store the options ask for. A bot or a script without --data-dir plays in memory,
/// never on the player's saved game, and says so in one line. A data folder another instance
/// holds, or a store that cannot be written, is an error message (a message box as well when
/// `window`) and exit code 2. A store in memory starts with the keys of `preset` (a replay's).
StoreChoice choose_store(const AppOptions& opts, bool window, const std::vector<StoredValue>& preset);

}  // namespace nr
