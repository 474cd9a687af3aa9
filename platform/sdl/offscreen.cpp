#include "platform/sdl/offscreen.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "platform/sdl/canvas_view.hpp"

namespace nr {

bool write_png(SDL_Surface* surface, const std::filesystem::path& png) {
    if (IMG_SavePNG(surface, png.string().c_str()) != 0) {
        std::fprintf(stderr, "cannot write screenshot %s: %s\n", png.string().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

SoftwareCanvas::SoftwareCanvas(const std::filesystem::path& assets, FontCache& fonts,
                               std::unordered_set<std::string>& reported) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(canvas_width), static_cast<int>(canvas_height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        std::fprintf(stderr, "cannot make a screenshot surface: %s\n", SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        std::fprintf(stderr, "cannot make a software renderer: %s\n", SDL_GetError());
        return;
    }
    drawer_ = std::make_unique<SceneRenderer>(renderer_, assets, fonts, reported);
}

SoftwareCanvas::~SoftwareCanvas() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareCanvas::save(const Scene& scene, const std::filesystem::path& png) {
    if (!ok()) {
        std::fprintf(stderr, "cannot write screenshot %s: no drawing surface\n", png.string().c_str());
        return false;
    }
    drawer_->draw(scene, surface_->w, surface_->h);
    SDL_RenderFlush(renderer_);
    return write_png(surface_, png);
}

}  // namespace nr
