#pragma once
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/picture.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace nr {

/// Picture textures for one renderer, loaded with SDL_image from `<assets>/<path>.png` the first
/// time a picture is drawn and kept by picture id. A missing or unreadable file gives a
/// magenta/black placeholder and one debug_log line per path.
class TextureCache {
public:
    /// Loads from `assets` into textures of `renderer` (not owned). `reported` remembers which
    /// paths were already logged as missing, shared by every cache of a backend.
    TextureCache(SDL_Renderer* renderer, std::filesystem::path assets, std::unordered_set<std::string>& reported);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture for picture `p` whose resource path is `path`; `missing` is set when it is the
    /// placeholder (which is drawn untinted). Null only when even the placeholder cannot be made.
    SDL_Texture* picture(Picture p, const std::string& path, bool& missing);
    /// True when every pixel of the picture loaded for `p` is fully opaque (it can be copied
    /// without blending); false until it was loaded, and for the placeholder.
    bool opaque(Picture p) const { return p.id < entries_.size() && entries_[p.id].opaque; }
    /// A 1 x 1 white texture, for rotated plain rects (tinted by colour mod).
    SDL_Texture* white();
    /// Drops every texture (device lost, renderer going away).
    void clear();

private:
    struct Entry {
        std::string path;
        SDL_Texture* texture = nullptr;
        bool missing = false;
        bool loaded = false;
        bool opaque = false;
    };
    SDL_Texture* placeholder();

    SDL_Renderer* renderer_;
    std::filesystem::path assets_;
    std::unordered_set<std::string>& reported_;
    std::vector<Entry> entries_;  // by picture id
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* white_ = nullptr;
};

}  // namespace nr
