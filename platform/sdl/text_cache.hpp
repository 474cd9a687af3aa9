#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/label.hpp"
#include "platform/vec.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace nr {

class FontCache;

/// A label's text rendered into one texture, lines laid out and aligned.
struct TextTexture {
    /// The texture (straight alpha, blend mode set); alpha is applied at draw time.
    SDL_Texture* texture = nullptr;
    /// Width in pixels.
    int width = 0;
    /// Height in pixels.
    int height = 0;
};

/// Rendered text for one renderer, kept by (text, pixel size, colour, outline, wrap width,
/// alignment) and bounded: the least recently used texture goes first.
class TextCache {
public:
    /// Renders with `fonts` into textures of `renderer` (neither owned), keeping at most `capacity`.
    TextCache(SDL_Renderer* renderer, FontCache& fonts, std::size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture for `text` at `pixel_size`, wrapped to `wrap_width` pixels (0: no wrap); null
    /// for empty text or when the font is missing. Valid until the next get() or clear().
    const TextTexture* get(const std::string& text, int pixel_size, Color color, bool outline, int wrap_width,
                           TextAlign align);
    /// Drops every texture (device lost, renderer going away).
    void clear();
    /// Number of textures kept (for tests).
    std::size_t size() const { return entries_.size(); }

    /// Outline thickness in pixels used for a font of `pixel_size`.
    static int outline_width(int pixel_size);

private:
    struct Entry {
        std::string key;
        TextTexture text;
    };
    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace nr
