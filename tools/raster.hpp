#pragma once
// A tiny anti-aliased software rasteriser for the build-time picture generators.
// Shapes are signed distance functions (negative inside, in pixels); a pixel's coverage comes
// from its distance to the edge, which gives smooth edges without supersampling.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nr::raster {

/// Pi, for angles in radians.
inline constexpr float pi = 3.14159265358979f;

/// A point or direction in pixel units, y pointing down.
struct Vec {
    /// Coordinates in pixels.
    float x = 0, y = 0;
};
/// Component-wise sum.
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
/// Component-wise difference.
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
/// Scales a vector.
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
/// Dot product.
inline float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
/// Length of a vector.
inline float len(Vec a) { return std::sqrt(dot(a, a)); }
/// Unit vector at an angle (radians, 0 = right, positive turns clockwise on screen).
inline Vec polar(float angle, float r = 1.f) { return {std::cos(angle) * r, std::sin(angle) * r}; }
/// Rotates a vector by an angle in radians.
inline Vec rotate(Vec v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
/// Clamps to [0, 1].
inline float sat(float v) { return std::clamp(v, 0.f, 1.f); }
/// Hermite smoothstep between e0 and e1.
inline float smooth(float e0, float e1, float v) {
    float t = sat((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

/// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Color {
    /// Red, green, blue and opacity.
    float r = 0, g = 0, b = 0, a = 1;
};
/// A colour from 0xRRGGBB and an alpha.
inline constexpr Color hex(std::uint32_t rgb, float a = 1.f) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
/// Linear blend of two colours, alpha included.
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// The same colour with another alpha.
inline Color alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
/// Blends toward white, keeping alpha.
inline Color lighter(Color c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
/// Blends toward black, keeping alpha.
inline Color darker(Color c, float t) { return mix(c, {0, 0, 0, c.a}, t); }
/// A colour from hue (degrees), saturation and value.
inline Color hsv(float h, float s, float v, float a = 1.f) {
    h = std::fmod(std::fmod(h, 360.f) + 360.f, 360.f) / 60.f;
    int i = static_cast<int>(h);
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
    }
}

/// An axis-aligned bounding box in pixels.
struct Box {
    /// Top-left and bottom-right corners.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
/// A box enlarged by d on every side.
inline Box grow_box(Box b, float d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }
/// The smallest box holding both.
inline Box join(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// ---- shapes: each has dist(p) (signed, pixels) and box() ----

/// A filled circle.
struct Circle {
    /// Centre.
    Vec c;
    /// Radius.
    float r;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return len(p - c) - r; }
    /// A box the shape lies within.
    Box box() const { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
};

/// A filled ellipse (close approximation of the true distance).
struct Ellipse {
    /// Centre.
    Vec c;
    /// Radii along x and y.
    float rx, ry;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const {
        Vec q = p - c;
        float k0 = len({q.x / rx, q.y / ry});
        float k1 = len({q.x / (rx * rx), q.y / (ry * ry)});
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.f) / k1;
    }
    /// A box the shape lies within.
    Box box() const { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
};

/// A rectangle with rounded corners, optionally turned about its centre.
struct RoundRect {
    /// Centre and half the size.
    Vec c, half;
    /// Corner radius and turn in radians.
    float radius = 0, angle = 0;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const {
        Vec q = rotate(p - c, -angle);
        Vec d{std::fabs(q.x) - half.x + radius, std::fabs(q.y) - half.y + radius};
        Vec m{std::max(d.x, 0.f), std::max(d.y, 0.f)};
        return len(m) + std::min(std::max(d.x, d.y), 0.f) - radius;
    }
    /// A box the shape lies within.
    Box box() const {
        float e = angle == 0 ? 0 : len(half) - std::max(half.x, half.y);
        return grow_box({c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}, e + 1);
    }
};
/// A rounded rectangle from its corners.
inline RoundRect rrect(float x0, float y0, float x1, float y1, float radius) {
    return {{(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, radius, 0};
}

/// A filled polygon (any simple polygon, either winding).
struct Polygon {
    /// Corners in order.
    std::vector<Vec> pts;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const {
        float d = dot(p - pts[0], p - pts[0]);
        float s = 1;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec e = pts[j] - pts[i], w = p - pts[i];
            Vec b = w - e * sat(dot(w, e) / dot(e, e));
            d = std::min(d, dot(b, b));
            bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    }
    /// A box the shape lies within.
    Box box() const {
        Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (Vec v : pts) b = join(b, {v.x, v.y, v.x, v.y});
        return b;
    }
};
/// A regular polygon with n corners, the first at angle a0.
inline Polygon regular(Vec c, float r, int n, float a0 = -pi / 2) {
    Polygon p;
    for (int i = 0; i < n; ++i) p.pts.push_back(c + polar(a0 + 2 * pi * i / n, r));
    return p;
}
/// A star with n points between an outer and an inner radius.
inline Polygon star(Vec c, float r_out, float r_in, int n, float a0 = -pi / 2) {
    Polygon p;
    for (int i = 0; i < 2 * n; ++i) p.pts.push_back(c + polar(a0 + pi * i / n, i % 2 ? r_in : r_out));
    return p;
}

/// A thick line with round ends (a capsule).
struct Line {
    /// End points.
    Vec a, b;
    /// Half the thickness.
    float r;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const {
        Vec pa = p - a, ba = b - a;
        float h = dot(ba, ba) > 0 ? sat(dot(pa, ba) / dot(ba, ba)) : 0.f;
        return len(pa - ba * h) - r;
    }
    /// A box the shape lies within.
    Box box() const { return grow_box(join({a.x, a.y, a.x, a.y}, {b.x, b.y, b.x, b.y}), r); }
};
/// A thick line from a thickness in pixels.
inline Line line(Vec a, Vec b, float thickness) { return {a, b, thickness / 2}; }

/// A thick polyline with round joints.
struct Path {
    /// Points in order.
    std::vector<Vec> pts;
    /// Half the thickness.
    float r;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const {
        float d = 1e9f;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, Line{pts[i], pts[i + 1], r}.dist(p));
        return d;
    }
    /// A box the shape lies within.
    Box box() const {
        Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (Vec v : pts) b = join(b, {v.x, v.y, v.x, v.y});
        return grow_box(b, r);
    }
};

/// A thick circular arc with round ends, from angle a0 clockwise through span (radians).
struct Arc {
    /// Centre.
    Vec c;
    /// Radius of the centre line, half the thickness, start angle and sweep (radians).
    float radius, r, a0, span;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const {
        Vec q = p - c;
        float a = std::atan2(q.y, q.x) - a0;
        a = std::fmod(std::fmod(a, 2 * pi) + 2 * pi, 2 * pi);
        if (a <= span) return std::fabs(len(q) - radius) - r;
        Vec e0 = c + polar(a0, radius), e1 = c + polar(a0 + span, radius);
        return std::min(len(p - e0), len(p - e1)) - r;
    }
    /// A box the shape lies within.
    Box box() const { return grow_box({c.x - radius, c.y - radius, c.x + radius, c.y + radius}, r); }
};

/// A shape given by any distance function and a box.
template <class F>
struct Fn {
    /// The distance function.
    F f;
    /// Its box.
    Box b;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return f(p); }
    /// A box the shape lies within.
    Box box() const { return b; }
};
/// Wraps a distance lambda into a shape.
template <class F>
Fn<F> shape(F f, Box b) {
    return {std::move(f), b};
}

/// A shape grown outward by d (shrunk for negative d).
template <class A>
struct Grown {
    /// The shape.
    A a;
    /// Growth in pixels.
    float d;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return a.dist(p) - d; }
    /// A box the shape lies within.
    Box box() const { return grow_box(a.box(), std::max(d, 0.f)); }
};
/// Grows a shape by d pixels (negative d shrinks it).
template <class A>
Grown<A> grow(A a, float d) {
    return {std::move(a), d};
}

/// A shape moved by an offset.
template <class A>
struct Moved {
    /// The shape.
    A a;
    /// Offset.
    Vec off;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return a.dist(p - off); }
    /// A box the shape lies within.
    Box box() const {
        Box b = a.box();
        return {b.x0 + off.x, b.y0 + off.y, b.x1 + off.x, b.y1 + off.y};
    }
};
/// Moves a shape by an offset.
template <class A>
Moved<A> move(A a, Vec off) {
    return {std::move(a), off};
}

/// Both shapes together.
template <class A, class B>
struct Union {
    /// The two shapes.
    A a;
    /// The two shapes.
    B b;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return std::min(a.dist(p), b.dist(p)); }
    /// A box the shape lies within.
    Box box() const { return join(a.box(), b.box()); }
};
/// The union of two shapes.
template <class A, class B>
Union<A, B> unite(A a, B b) {
    return {std::move(a), std::move(b)};
}

/// The first shape with the second cut away.
template <class A, class B>
struct Cut {
    /// The shape kept.
    A a;
    /// The shape cut away.
    B b;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return std::max(a.dist(p), -b.dist(p)); }
    /// A box the shape lies within.
    Box box() const { return a.box(); }
};
/// Shape a minus shape b.
template <class A, class B>
Cut<A, B> cut(A a, B b) {
    return {std::move(a), std::move(b)};
}

/// Where both shapes overlap.
template <class A, class B>
struct Both {
    /// The two shapes.
    A a;
    /// The two shapes.
    B b;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return std::max(a.dist(p), b.dist(p)); }
    /// A box the shape lies within.
    Box box() const {
        Box x = a.box(), y = b.box();
        return {std::max(x.x0, y.x0), std::max(x.y0, y.y0), std::min(x.x1, y.x1), std::min(x.y1, y.y1)};
    }
};
/// The intersection of two shapes.
template <class A, class B>
Both<A, B> intersect(A a, B b) {
    return {std::move(a), std::move(b)};
}

/// A band of width w centred on a shape's edge.
template <class A>
struct Shell {
    /// The shape.
    A a;
    /// Band width.
    float w;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return std::fabs(a.dist(p)) - w / 2; }
    /// A box the shape lies within.
    Box box() const { return grow_box(a.box(), w / 2); }
};
/// The outline band of a shape.
template <class A>
Shell<A> shell(A a, float w) {
    return {std::move(a), w};
}

/// A shape of any kind behind one type, for lists of mixed shapes.
struct Any {
    /// The distance function.
    std::function<float(Vec)> f;
    /// Its box.
    Box b;
    /// Signed distance from p to the edge, negative inside.
    float dist(Vec p) const { return f(p); }
    /// A box the shape lies within.
    Box box() const { return b; }
};
/// Erases a shape's type.
template <class S>
Any any(S s) {
    Box b = s.box();
    return {[s = std::move(s)](Vec p) { return s.dist(p); }, b};
}
/// The union of a list of shapes.
inline Any unite_all(std::vector<Any> parts) {
    Box b = parts.at(0).b;
    for (const Any& a : parts) b = join(b, a.b);
    return {[parts = std::move(parts)](Vec p) {
                float d = 1e9f;
                for (const Any& a : parts) d = std::min(d, a.dist(p));
                return d;
            },
            b};
}

// ---- noise ----

/// A well-mixed 32-bit hash of a lattice point.
inline std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
/// A hash as a float in [0, 1).
inline float hash01(int x, int y, std::uint32_t seed) { return (hash(x, y, seed) >> 8) / 16777216.f; }

/// Smooth value noise in [0, 1) with a lattice cell of one unit; period > 0 makes it tile in x and y.
inline float noise(float x, float y, std::uint32_t seed, int period = 0) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    auto at = [&](int a, int b) {
        if (period > 0) {
            a = ((a % period) + period) % period;
            b = ((b % period) + period) % period;
        }
        return hash01(a, b, seed);
    };
    float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * u;
    float bot = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * u;
    return top + (bot - top) * v;
}
/// Fractal noise of a few octaves in [0, 1); period (in cells of the first octave) makes it tile.
inline float fbm(float x, float y, std::uint32_t seed, int octaves = 4, int period = 0) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(x, y, seed + o * 101u, period) * amp;
        norm += amp;
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

// ---- canvas ----

/// An RGBA picture held as premultiplied floats, drawn with shapes and paints.
class Canvas {
public:
    /// A transparent canvas.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Color{0, 0, 0, 0}) {}

    /// Width in pixels.
    int width() const { return w_; }
    /// Height in pixels.
    int height() const { return h_; }

    /// The premultiplied pixel at (x, y).
    Color& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    /// The premultiplied pixel at (x, y).
    const Color& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

    /// Lays a straight-alpha colour over a pixel with a coverage in [0, 1].
    void blend(int x, int y, Color c, float cov) {
        float a = c.a * cov;
        if (a <= 0) return;
        Color& d = at(x, y);
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    }

    /// Fills a shape with a paint: a Color or a callable Vec -> Color. soft widens the edge ramp.
    template <class S, class P>
    void fill(const S& s, const P& paint, float soft = 1.f) {
        Box b = grow_box(s.box(), soft + 1);
        int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
        int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
        int x1 = std::min(w_, static_cast<int>(std::ceil(b.x1)) + 1);
        int y1 = std::min(h_, static_cast<int>(std::ceil(b.y1)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Vec p{x + 0.5f, y + 0.5f};
                float cov = sat(0.5f - s.dist(p) / soft);
                if (cov <= 0) continue;
                blend(x, y, paint_at(paint, p), cov);
            }
    }

    /// Fills a shape ringed by an outline of the given width (the outline lies outside the shape).
    template <class S, class P>
    void outlined(const S& s, const P& paint, Color line, float width) {
        fill(grow(s, width), line);
        fill(s, paint);
    }

    /// A soft drop shadow of a shape, moved by off and blurred over blur pixels.
    template <class S>
    void shadow(const S& s, Vec off, float blur, Color c = {0, 0, 0, 0.35f}) {
        fill(move(grow(s, blur * 0.3f), off), c, blur);
    }

    /// Paints every pixel through a callable (Vec) -> Color laid over what is there.
    template <class P>
    void wash(const P& paint) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) blend(x, y, paint({x + 0.5f, y + 0.5f}), 1.f);
    }

    /// Lays another canvas over this one with its top-left corner at (dx, dy).
    void draw(const Canvas& src, int dx, int dy, float opacity = 1.f) {
        for (int y = 0; y < src.h_; ++y)
            for (int x = 0; x < src.w_; ++x) {
                int tx = x + dx, ty = y + dy;
                if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
                Color s = src.at(x, y);
                float a = s.a * opacity;
                if (a <= 0) continue;
                Color& d = at(tx, ty);
                d.r = s.r * opacity + d.r * (1 - a);
                d.g = s.g * opacity + d.g * (1 - a);
                d.b = s.b * opacity + d.b * (1 - a);
                d.a = a + d.a * (1 - a);
            }
    }

    /// Uses the alpha of an SDL surface as coverage for a paint, top-left corner at (dx, dy).
    template <class P>
    void stamp(SDL_Surface* surface, int dx, int dy, const P& paint) {
        SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!s) return;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                int tx = x + dx, ty = y + dy;
                if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
                float cov = row[x * 4 + 3] / 255.f;
                if (cov > 0) blend(tx, ty, paint_at(paint, {tx + 0.5f, ty + 0.5f}), cov);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }

    /// A copy turned a quarter clockwise (used to make vertical pieces from horizontal ones).
    Canvas transposed() const {
        Canvas t(h_, w_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) t.at(y, x) = at(x, y);
        return t;
    }

    /// Writes the canvas as a PNG, making the folders on the way; false (with a message) on failure.
    bool save(const std::filesystem::path& file) const {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) {
            std::fprintf(stderr, "cannot make a surface for %s: %s\n", file.c_str(), SDL_GetError());
            return false;
        }
        SDL_LockSurface(s);
        for (int y = 0; y < h_; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < w_; ++x) {
                const Color& c = at(x, y);
                float a = sat(c.a);
                float inv = a > 0 ? 1.f / a : 0.f;
                auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(sat(v) * 255.f)); };
                row[x * 4 + 0] = byte(c.r * inv);
                row[x * 4 + 1] = byte(c.g * inv);
                row[x * 4 + 2] = byte(c.b * inv);
                row[x * 4 + 3] = byte(a);
            }
        }
        SDL_UnlockSurface(s);
        bool ok = IMG_SavePNG(s, file.c_str()) == 0;
        if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), IMG_GetError());
        SDL_FreeSurface(s);
        return ok;
    }

private:
    template <class P>
    static Color paint_at(const P& paint, Vec p) {
        if constexpr (std::is_same_v<P, Color>)
            return paint;
        else
            return paint(p);
    }

    int w_, h_;
    std::vector<Color> px_;
};

// ---- paints ----

/// A vertical gradient from top colour at y0 to bottom colour at y1.
inline auto vgrad(Color top, Color bottom, float y0, float y1) {
    return [=](Vec p) { return mix(top, bottom, sat((p.y - y0) / (y1 - y0))); };
}
/// A gradient along the line from a (colour ca) to b (colour cb).
inline auto lgrad(Vec a, Color ca, Vec b, Color cb) {
    Vec d = b - a;
    float dd = dot(d, d);
    return [=](Vec p) { return mix(ca, cb, sat(dot(p - a, d) / dd)); };
}
/// Ball shading: lit from the top left around a circle of centre c and radius r.
inline auto ball(Color base, Vec c, float r, float light = 0.45f, float dark = 0.35f) {
    Vec h = c + Vec{-0.35f * r, -0.45f * r};
    Color hi = lighter(base, light), lo = darker(base, dark);
    return [=](Vec p) {
        float t = sat(len(p - h) / (1.75f * r));
        return t < 0.45f ? mix(hi, base, t / 0.45f) : mix(base, lo, (t - 0.45f) / 0.55f);
    };
}

}  // namespace nr::raster
