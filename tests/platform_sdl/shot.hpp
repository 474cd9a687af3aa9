#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/sdl/canvas_view.hpp"
#include "platform/vec.hpp"

namespace nr::test {

/// A fresh folder under the temp directory for one test, removed by the caller when wanted.
inline std::filesystem::path fresh_dir(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised test names hold slashes
    auto dir = std::filesystem::temp_directory_path() / ("nr_platform_sdl_" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Removes a folder made by fresh_dir() (and its parent once empty); kept when the test failed,
/// so its screenshots can be looked at.
inline void drop_dir(const std::filesystem::path& dir) {
    if (::testing::Test::HasFailure()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::remove(dir.parent_path(), ec);  // fails harmlessly while other tests' folders remain
}

/// True when every channel of a and b differs by at most `tol`.
inline bool near(Color a, Color b, int tol = 3) {
    auto close = [tol](int x, int y) { return std::abs(x - y) <= tol; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

/// A box of image pixels, edges included; empty when nothing matched.
struct Box {
    /// Edges in image pixels.
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    /// True when nothing matched.
    bool empty() const { return x0 < 0; }
    /// Width in pixels.
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    /// Height in pixels.
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
};

/// A canvas-sized screenshot read back from its PNG, looked up in canvas units.
class Shot {
public:
    /// Loads `png`; ok() is false when it cannot be read or is not canvas-sized.
    explicit Shot(const std::filesystem::path& png) {
        if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    /// True when the file was read and has the canvas size.
    bool ok() const { return surface_ && surface_->w == 1080 && surface_->h == 1920; }

    /// The pixel at image coordinates.
    Color pixel(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// The pixel under a canvas point.
    Color at(Vec2 canvas) const {
        Vec2 t = CanvasView(1080, 1920).to_target(canvas);
        return pixel(static_cast<int>(t.x), static_cast<int>(t.y));
    }
    /// Pixels inside the canvas rect (centre, size) for which `pred` holds.
    int count(Vec2 centre, Vec2 size, const std::function<bool(Color)>& pred) const {
        Vec2 tl = CanvasView(1080, 1920).to_target({centre.x - size.x / 2, centre.y + size.y / 2});
        int n = 0;
        for (int y = std::max(0, static_cast<int>(tl.y)); y < std::min(1920, static_cast<int>(tl.y + size.y)); ++y)
            for (int x = std::max(0, static_cast<int>(tl.x)); x < std::min(1080, static_cast<int>(tl.x + size.x)); ++x)
                if (pred(pixel(x, y))) ++n;
        return n;
    }
    /// The bounding box, in image pixels, of the pixels inside the canvas rect for which `pred` holds.
    Box bounds(Vec2 centre, Vec2 size, const std::function<bool(Color)>& pred) const {
        Vec2 tl = CanvasView(1080, 1920).to_target({centre.x - size.x / 2, centre.y + size.y / 2});
        Box b;
        for (int y = std::max(0, static_cast<int>(tl.y)); y < std::min(1920, static_cast<int>(tl.y + size.y)); ++y)
            for (int x = std::max(0, static_cast<int>(tl.x)); x < std::min(1080, static_cast<int>(tl.x + size.x)); ++x)
                if (pred(pixel(x, y))) {
                    if (b.x0 < 0 || x < b.x0) b.x0 = x;
                    if (b.y0 < 0) b.y0 = y;
                    b.x1 = std::max(b.x1, x);
                    b.y1 = y;
                }
        return b;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace nr::test
