/*
 * Renders label text into textures and keeps them in a bounded cache, most recently used first. A
 * lookup turns the text and its style into one string key. A hit moves the entry to the front of
 * the list. A miss wraps the text, draws its lines onto one CPU surface, uploads that and evicts
 * from the back. The list owns the textures and the map holds iterators into it, so both must
 * change together. The renderer has to outlive the entries, because clearing destroys textures
 * that belong to it.
 */
#include "platform/sdl/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/font_cache.hpp"
#include "platform/sdl/text_layout.hpp"

namespace nr {
namespace {

constexpr SDL_Color outline_colour{16, 16, 20, 255};

// The NUL keeps the text apart from the numbers: without it "A" at 12 px and "A1" at 2 px would
// both start "A12,". Alpha is not in the key because the glyphs are always rendered at alpha 255.
std::string make_key(const std::string& text, int px, Color c, bool outline, int wrap, TextAlign align) {
    std::string key = text;
    key += '\0';
    key += std::to_string(px) + ',' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) +
           ',' + (outline ? '1' : '0') + ',' + std::to_string(wrap) + ',' + std::to_string(static_cast<int>(align));
    return key;
}

int text_width(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0;
    std::string z(s);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, z.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Lays the lines out onto one transparent surface; the caller frees it.
SDL_Surface* render_block(TTF_Font* font, TTF_Font* outline_font, int outline, const std::string& text, Color c,
                          int wrap, TextAlign align) {
    // The outline takes room on both sides, so wrap 200 with outline 2 leaves 196 for glyphs. The
    // floor of 1 matters because 0 would switch wrapping off.
    auto lines = layout_lines(text, wrap > 0 ? std::max(1, wrap - 2 * outline) : 0,
                              [font](std::string_view s) { return text_width(font, s); });
    const int skip = TTF_FontLineSkip(font);
    const int height = TTF_FontHeight(font);
    std::vector<int> widths;
    int block_w = 0;
    for (auto& l : lines) {
        widths.push_back(text_width(font, l) + 2 * outline);
        block_w = std::max(block_w, widths.back());
    }
    // layout_lines() returns at least one line, so the unsigned subtraction cannot wrap. Three
    // lines with skip 20, height 18 and outline 1 give 40 + 18 + 2 = 60.
    const int block_h = static_cast<int>(lines.size() - 1) * skip + height + 2 * outline;
    // No line has measurable width, as with a text of only newlines, so there is nothing to draw.
    if (block_w <= 2 * outline) return nullptr;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, block_w, block_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0);
    const SDL_Color fg{c.r, c.g, c.b, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        int x = 0;
        if (align == TextAlign::Center) x = (block_w - widths[i]) / 2;
        if (align == TextAlign::Right) x = block_w - widths[i];
        const int y = static_cast<int>(i) * skip;
        if (outline_font) {
            // The dark outline goes under the glyphs; blending onto the clear surface only darkens
            // its soft edge, which is dark anyway.
            if (SDL_Surface* o = TTF_RenderUTF8_Blended(outline_font, lines[i].c_str(), outline_colour)) {
                SDL_SetSurfaceBlendMode(o, SDL_BLENDMODE_BLEND);
                SDL_Rect at{x, y, o->w, o->h};
                SDL_BlitSurface(o, nullptr, block, &at);
                SDL_FreeSurface(o);
            }
        }
        if (SDL_Surface* g = TTF_RenderUTF8_Blended(font, lines[i].c_str(), fg)) {
            // Plain text is copied as is (keeping its alpha); over an outline it is blended.
            SDL_SetSurfaceBlendMode(g, outline_font ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_Rect at{x + outline, y + outline, g->w, g->h};
            SDL_BlitSurface(g, nullptr, block, &at);
            SDL_FreeSurface(g);
        }
    }
    return block;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontCache& fonts, std::size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<std::size_t>(capacity, 1)) {}

TextCache::~TextCache() { clear(); }

// 24 px gives 1.5, rounded to 2; sizes under 8 px would round to 0 and are raised to 1.
int TextCache::outline_width(int pixel_size) {
    return std::max(1, static_cast<int>(std::lround(pixel_size / 16.0)));
}

const TextTexture* TextCache::get(const std::string& text, int px, Color c, bool outline, int wrap, TextAlign align) {
    if (text.empty() || px <= 0) return nullptr;
    std::string key = make_key(text, px, c, outline, wrap, align);
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator stored in the index stays
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->text;
    }
    TTF_Font* font = fonts_.get(px);
    if (!font) return nullptr;
    const int o = outline ? outline_width(px) : 0;
    TTF_Font* outline_font = outline ? fonts_.get(px, o) : nullptr;
    if (outline && !outline_font) return nullptr;
    SDL_Surface* block = render_block(font, outline_font, o, text, c, wrap, align);
    if (!block) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, block);
    TextTexture made{tex, block->w, block->h};
    SDL_FreeSurface(block);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Room is made before inserting. The capacity is at least 1, so the list is never empty inside
    // the loop. The index entry goes first because its key is read from the list node.
    while (entries_.size() >= capacity_) {
        SDL_DestroyTexture(entries_.back().text.texture);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front(Entry{key, made});
    // The list entry took a copy of the key above, so the original can be moved only now.
    index_.emplace(std::move(key), entries_.begin());
    return &entries_.front().text;
}

void TextCache::clear() {
    for (auto& e : entries_) SDL_DestroyTexture(e.text.texture);
    entries_.clear();
    index_.clear();
}

}  // namespace nr
