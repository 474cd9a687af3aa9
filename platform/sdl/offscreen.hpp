#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/sdl/scene_renderer.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace nr {

class FontCache;
class Scene;

/// Writes `surface` as a PNG; false, with a line on stderr, when it cannot.
bool write_png(SDL_Surface* surface, const std::filesystem::path& png);

/// A canvas-sized software surface with its own renderer: screenshots with no window and no
/// video subsystem at all, drawn by the same SceneRenderer as the window.
class SoftwareCanvas {
public:
    /// Makes the 1080 x 1920 surface; ok() tells whether that worked.
    SoftwareCanvas(const std::filesystem::path& assets, FontCache& fonts, std::unordered_set<std::string>& reported);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    /// True when the surface and its renderer exist.
    bool ok() const { return drawer_ != nullptr; }
    /// Draws the scene and writes it as a PNG; false with a message on stderr on failure.
    bool save(const Scene& scene, const std::filesystem::path& png);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> drawer_;
};

}  // namespace nr
