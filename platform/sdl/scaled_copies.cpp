/*
 * Keeps pictures resized to their drawn size, keyed by source texture, width and height. get()
 * renders a missing copy into a target texture in the middle of other drawing, so it puts the
 * render target, the clip and the source's settings back afterwards.
 */
#include "platform/sdl/scaled_copies.hpp"

#include <SDL.h>

namespace nr {
namespace {

// Sizes seen at one window size are few; far more means sizes keep changing (a drag-resize).
constexpr std::size_t max_copies = 512;

}  // namespace

ScaledCopies::~ScaledCopies() { clear(); }

void ScaledCopies::clear() {
    for (auto& [key, tex] : copies_) SDL_DestroyTexture(tex);
    copies_.clear();
}

SDL_Texture* ScaledCopies::get(SDL_Texture* source, int w, int h) {
    if (!source || w <= 0 || h <= 0) return source;
    Uint32 format = 0;
    int sw = 0, sh = 0;
    if (SDL_QueryTexture(source, &format, nullptr, &sw, &sh) != 0 || (sw == w && sh == h)) return source;
    // The key holds the source's address, so clear() is needed when sources are destroyed: a new
    // texture at the same address would find the old copy.
    const auto key = std::make_tuple(source, w, h);
    if (auto it = copies_.find(key); it != copies_.end()) return it->second;
    // Destroys all copies at once, including those returned earlier, so a result should be used
    // before the next get().
    if (copies_.size() >= max_copies) clear();

    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return source;
    // Target and clip are noted before the switch, because the caller may be painting under a
    // clip.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (SDL_SetRenderTarget(renderer_, copy) != 0) {
        SDL_DestroyTexture(copy);
        return source;
    }
    // A straight copy of colour and alpha; tint and blending belong to the draw.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &mode);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    // With its tint left on, the source's alpha would be baked into the copy and applied again
    // when drawn: 128 would end up near 64. Blending is off so that alpha is copied rather than
    // mixed with the new texture's contents.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetRenderTarget(renderer_, before);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(copy, mode);
    copies_.emplace(key, copy);
    return copy;
}

}  // namespace nr
