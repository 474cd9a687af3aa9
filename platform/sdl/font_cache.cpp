/*
 * Opens one font file at many sizes through SDL_ttf and keeps each handle until trim() or the
 * destructor closes it. get() does not evict anything, so its pointers hold until the next trim().
 */
#include "platform/sdl/font_cache.hpp"

#include <SDL_ttf.h>

#include <string>

#include "platform/debug_log.hpp"

namespace nr {
namespace {
// Window resizes can ask for many sizes; past this many the cache starts again.
constexpr std::size_t max_open_fonts = 24;
}  // namespace

FontCache::FontCache(std::filesystem::path font_file) : file_(std::move(font_file)) {
    ttf_ready_ = TTF_Init() == 0;
    if (!ttf_ready_) debug_log(std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; labels are not drawn");
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* FontCache::get(int pixel_size, int outline) {
    if (!ttf_ready_ || pixel_size <= 0) return nullptr;
    // Outline is a setting of the font handle itself, so plain and outlined text of one size need
    // separate handles.
    auto key = std::make_pair(pixel_size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file_.string().c_str(), pixel_size);
    if (!font) {
        if (!reported_)
            debug_log("cannot open font " + file_.string() + ": " + TTF_GetError() + "; labels are not drawn");
        reported_ = true;
        // The failure is not stored: a later call tries the file again, and reported_ just holds
        // back the message.
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, font);
    return font;
}

void FontCache::trim() {
    if (fonts_.size() < max_open_fonts) return;
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

}  // namespace nr
