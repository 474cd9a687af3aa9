#pragma once
#include <filesystem>
#include <map>
#include <utility>

struct _TTF_Font;

namespace nr {

/// Opens the game's font at whatever pixel sizes the drawing needs and keeps them open.
/// Owns SDL_ttf's initialisation (TTF_Init / TTF_Quit), so it works without any video subsystem.
class FontCache {
public:
    /// Uses the TrueType file at `font_file`; nothing is opened until a size is asked for.
    explicit FontCache(std::filesystem::path font_file);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at `pixel_size` with `outline` pixels of outline (0: none), or null when the file
    /// cannot be opened (logged once).
    _TTF_Font* get(int pixel_size, int outline = 0);
    /// Closes every font when too many sizes are open (window resizes); call between frames, as
    /// it invalidates the pointers get() returned.
    void trim();
    /// Number of open fonts (for tests).
    std::size_t open_count() const { return fonts_.size(); }

private:
    std::filesystem::path file_;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
    bool ttf_ready_ = false;
    bool reported_ = false;
};

}  // namespace nr
