#include "app/paths.hpp"

#include <SDL.h>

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
    char* p = SDL_GetPrefPath("", "Nine Roads");
    if (!p) throw std::runtime_error(std::string("no per-user data folder (") + SDL_GetError() + "); use --data-dir DIR");
    std::filesystem::path dir(p);
    SDL_free(p);
    return dir;
}

std::filesystem::path default_assets_dir() {
    std::error_code ec;
    std::filesystem::path built(NR_DEFAULT_ASSETS);
    if (std::filesystem::is_directory(built, ec)) return built;
    // An installed copy carries its assets next to the program.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir = std::filesystem::path(base) / "assets";
        SDL_free(base);
        return dir;
    }
    return std::filesystem::path("assets");
}

}  // namespace nr
