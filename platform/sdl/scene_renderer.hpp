#pragma once
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/sdl/change_regions.hpp"
#include "platform/sdl/scaled_copies.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/texture_cache.hpp"
#include "platform/vec.hpp"

struct SDL_Renderer;
struct SDL_FRect;

namespace nr {

class CanvasView;
class FontCache;
class Scene;
class SceneObject;

/// Colour of the letterbox bars around the canvas.
inline constexpr Color letterbox_colour{6, 6, 8, 255};
/// Colour of the canvas where nothing is drawn.
inline constexpr Color canvas_colour{0, 0, 0, 255};

/// Draws a scene onto whatever target its renderer has (a window, a render-target texture or a
/// software surface): the canvas letterboxed into the target, then every active object with a
/// size, in hierarchy order. Objects under a button that is not interactable are drawn dimmed.
/// Reads the scene only; keeps textures for its renderer, and remembers what it drew last so
/// that a frame in which nothing visible changed can be skipped, or only its changes redrawn.
class SceneRenderer {
public:
    /// Draws with `renderer` (not owned), pictures from `assets`, text from `fonts` (not owned);
    /// `reported` collects missing picture paths already logged (shared by a backend's renderers).
    SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets, FontCache& fonts,
                  std::unordered_set<std::string>& reported);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears the target of `width` x `height` pixels and draws the whole scene onto it (not presented).
    void draw(const Scene& scene, int width, int height);
    /// Redraws only the parts of the target that changed since the last draw on it and returns
    /// them (empty: the picture is the same). The first call, a new size or forget() redraw all.
    /// Only for targets that keep their pixels between frames (a window surface, not a swap chain).
    std::vector<PixelRect> draw_changes(const Scene& scene, int width, int height);
    /// True when drawing the scene now would give another picture than the last draw().
    bool changed(const Scene& scene, int width, int height);
    /// Forgets the last picture: the next draw_changes() redraws all, changed() is true.
    void forget();
    /// Forgets every texture (the device lost them).
    void clear_textures();
    /// The rendered-text cache (for tests).
    const TextCache& text_cache() const { return text_; }

private:
    std::vector<DrawItem> list(const Scene& scene, const CanvasView& view);
    void paint(const Scene& scene, const std::vector<DrawItem>& items, const CanvasView& view, const PixelRect& clip,
               int width, int height);
    void draw_object(const Scene& scene, const SceneObject& o, const CanvasView& view);
    void fill_rect(Vec2 centre, Vec2 size, float angle, Color c);
    void copy_picture(SDL_Texture* tex, Color mod, const SDL_FRect& rect, float angle, Vec2 tile, bool opaque);

    SDL_Renderer* renderer_;
    bool software_ = false;  // stretched copies are made exact (see ScaledCopies)
    ScaledCopies scaled_;
    FontCache& fonts_;
    TextureCache textures_;
    TextCache text_;
    std::vector<DrawItem> last_;
    int last_width_ = -1;
    int last_height_ = -1;
};

}  // namespace nr
