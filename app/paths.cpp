#include "app/paths.hpp"

#include "app/sdl_module.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace nr {

std::filesystem::path default_data_dir() {
#if defined(__linux__) && !defined(__ANDROID__)
    // An empty or relative XDG_DATA_HOME is invalid and must be ignored; SDL would put the folder
    // at the file system's root (or the current folder) instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') unsetenv("XDG_DATA_HOME");
#endif
    std::string error;
    const std::string dir = sdl_module().pref_path("Nine Roads", error);
    if (dir.empty()) throw std::runtime_error("no per-user data folder (" + error + "); use --data-dir DIR");
    return dir;
}

std::filesystem::path default_assets_dir() {
    std::error_code ec;
    std::filesystem::path built(NR_DEFAULT_ASSETS);
    if (std::filesystem::is_directory(built, ec)) return built;
    // An installed copy carries its assets next to the program.
    if (std::filesystem::path base = program_dir(); !base.empty()) return base / "assets";
    return std::filesystem::path("assets");
}

}  // namespace nr
