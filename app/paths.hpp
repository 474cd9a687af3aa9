#pragma once
#include <filesystem>

namespace nr {

/// The per-user data folder for "Nine Roads" (created when missing); throws std::runtime_error
/// when the system has none.
std::filesystem::path default_data_dir();
/// The build's assets folder when it exists, else `assets` next to the program.
std::filesystem::path default_assets_dir();

}  // namespace nr
