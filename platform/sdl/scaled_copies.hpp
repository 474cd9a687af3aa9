#pragma once
#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace nr {

/// Picture textures resized once to the exact pixel size they are drawn at. A software renderer
/// samples a stretched copy that is cut by the clip rect differently from an uncut one, so
/// redrawing only part of the screen would leave seams; copies at their own size cut exactly.
class ScaledCopies {
public:
    /// Makes copies with `renderer` (not owned; it must support render targets).
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    /// `source` stretched to `w` x `h` pixels (`source` itself when it has that size already, or
    /// when no copy can be made). The copy keeps the source's blend and scale modes; colour and
    /// alpha are applied when it is drawn.
    SDL_Texture* get(SDL_Texture* source, int w, int h);
    /// Drops every copy (sources gone, or the window changed size).
    void clear();
    /// Number of copies kept (for tests).
    std::size_t size() const { return copies_.size(); }

private:
    SDL_Renderer* renderer_;
    std::map<std::tuple<SDL_Texture*, int, int>, SDL_Texture*> copies_;
};

}  // namespace nr
