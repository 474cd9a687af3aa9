#pragma once
#include <filesystem>

namespace nr {

/// Where the game's files are: map files in <dir>/maps, pictures in <dir>/Image, fonts, music.
struct Assets {
    /// The assets folder (the build's assets/ in development).
    std::filesystem::path dir;
};

}  // namespace nr
