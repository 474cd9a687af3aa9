/*
 * Loads pictures on first use and keeps their textures in a vector indexed by picture id, next to
 * two small built-in textures made on demand. A failed load is remembered in the entry, and
 * callers then get the shared placeholder instead. The set of reported paths lives outside the
 * cache, so clearing the textures does not bring the same log lines back. The renderer must still
 * exist when the textures are cleared.
 */
#include "platform/sdl/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/debug_log.hpp"

namespace nr {
namespace {

// A texture from 32-bit RGBA pixels, drawn with nearest sampling so it stays crisp when stretched.
SDL_Texture* texture_from_pixels(SDL_Renderer* r, const Uint32* pixels, int w, int h) {
    // The surface borrows the caller's pixels, and the cast only satisfies SDL's signature. The
    // texture gets its own copy, so the array may go out of scope once this returns.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(pixels), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA8888);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// True when no pixel of a 32-bit ARGB surface lets anything through.
bool fully_opaque(SDL_Surface* s) {
    // If the pixels cannot be read the answer is false, which merely keeps blending on.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Rows are stepped by pitch in bytes, since a surface may pad them beyond w * 4.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assets,
                           std::unordered_set<std::string>& reported)
    : renderer_(renderer), assets_(std::move(assets)), reported_(reported) {}

TextureCache::~TextureCache() { clear(); }

SDL_Texture* TextureCache::picture(Picture p, const std::string& path, bool& missing) {
    // Resizing can move the entries, so the reference below is taken only afterwards. The vector
    // grows to the highest id seen.
    if (entries_.size() <= p.id) entries_.resize(p.id + 1);
    Entry& e = entries_[p.id];
    // Ids belong to one scene's resources; a different scene may reuse an id for another path.
    if (e.loaded && e.path != path) {
        if (!e.missing) SDL_DestroyTexture(e.texture);
        e = Entry{};
    }
    if (!e.loaded) {
        // Set before loading, so that a missing file is tried once and not on every draw.
        e.loaded = true;
        e.path = path;
        std::filesystem::path file = assets_ / (path + ".png");
        if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
            // The fixed format puts alpha in the top byte, where fully_opaque() looks for it.
            if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0)) {
                e.opaque = fully_opaque(rgba);
                e.texture = SDL_CreateTextureFromSurface(renderer_, rgba);
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(raw);
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            // Smooth when stretched, whatever hints the window set: screenshots match the screen.
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        } else {
            e.missing = true;
            if (reported_.insert(path).second)
                debug_log("missing picture " + path + " (" + file.string() + ": " + IMG_GetError() +
                          "); drawn as a placeholder");
        }
    }
    missing = e.missing;
    return e.missing ? placeholder() : e.texture;
}

SDL_Texture* TextureCache::placeholder() {
    if (!placeholder_) {
        // Written as RGBA, so the last byte is alpha and both colours are opaque. The rows
        // alternate m k m k and k m k m to form a checkerboard.
        constexpr Uint32 m = 0xFF00FFFF, k = 0x000000FF;
        const Uint32 pixels[16] = {m, k, m, k, k, m, k, m, m, k, m, k, k, m, k, m};
        placeholder_ = texture_from_pixels(renderer_, pixels, 4, 4);
    }
    return placeholder_;
}

SDL_Texture* TextureCache::white() {
    if (!white_) {
        const Uint32 pixel = 0xFFFFFFFF;
        white_ = texture_from_pixels(renderer_, &pixel, 1, 1);
        // Blending lets an alpha set on the texture take effect.
        if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    return white_;
}

// Everything returns to the unloaded state, so the next request loads it again. Missing entries
// are skipped because they own no texture.
void TextureCache::clear() {
    for (auto& e : entries_)
        if (e.loaded && !e.missing) SDL_DestroyTexture(e.texture);
    entries_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (white_) SDL_DestroyTexture(white_);
    placeholder_ = white_ = nullptr;
}

}  // namespace nr
