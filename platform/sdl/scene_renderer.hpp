#pragma once
#include <filesystem>
#include <string>
#include <unordered_set>

#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/texture_cache.hpp"
#include "platform/vec.hpp"

struct SDL_Renderer;

namespace nr {

class FontCache;
class Scene;
class SceneObject;

/// Colour of the letterbox bars around the canvas.
inline constexpr Color letterbox_colour{6, 6, 8, 255};
/// Colour of the canvas where nothing is drawn.
inline constexpr Color canvas_colour{0, 0, 0, 255};

/// Draws a scene onto whatever target its renderer has (a window, a render-target texture or a
/// software surface): the canvas letterboxed into the target, then every active object with a
/// size, in hierarchy order. Reads the scene only; keeps textures for its renderer.
class SceneRenderer {
public:
    /// Draws with `renderer` (not owned), pictures from `assets`, text from `fonts` (not owned);
    /// `reported` collects missing picture paths already logged (shared by a backend's renderers).
    SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets, FontCache& fonts,
                  std::unordered_set<std::string>& reported);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears the target of `width` x `height` pixels and draws the scene onto it (not presented).
    void draw(const Scene& scene, int width, int height);
    /// Forgets every texture (the device lost them).
    void clear_textures();
    /// The rendered-text cache (for tests).
    const TextCache& text_cache() const { return text_; }

private:
    void draw_object(const Scene& scene, const SceneObject& o, float scale, Vec2 origin);
    void fill_rect(Vec2 centre, Vec2 size, float angle, Color c);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    TextureCache textures_;
    TextCache text_;
};

}  // namespace nr
