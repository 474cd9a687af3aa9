/*
 * Draws a scene in two stages. list() turns it into DrawItems sorted by layer, each with a
 * fingerprint of its look, and paint() redraws one clip rect from such a list through
 * draw_object(). draw() paints everything, draw_changes() just the places where the new list
 * differs from last_, and changed() merely compares. last_ and its size stand for what the target
 * shows, so the target must keep its pixels between calls, or forget() must be called. Both stages
 * use place(), text_box() and toned(), which keeps the predicted bounds in step with the painted
 * pixels.
 */
#include "platform/sdl/scene_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/canvas_view.hpp"
#include "platform/sdl/font_cache.hpp"
#include "platform/slider.hpp"

namespace nr {
namespace {

// Beyond this many copies a tiled picture is simply stretched (a tile far too small to see).
constexpr int max_tiles = 4096;
// Share of the target above which redrawing the changes costs more than redrawing everything.
constexpr double full_redraw_share = 0.6;

// How a control shows its state: a disabled one is dimmed by half, a held one a little darker.
enum class Tone : std::uint8_t { Normal, Pressed, Disabled };

// Integer maths rounds down: a channel of 255 becomes 191 when pressed and 127 when disabled.
// Alpha is kept, so a dimmed control does not turn see-through.
Color toned(Color c, Tone t) {
    if (t == Tone::Normal) return c;
    const int num = t == Tone::Disabled ? 1 : 3, den = t == Tone::Disabled ? 2 : 4;
    return {static_cast<std::uint8_t>(c.r * num / den), static_cast<std::uint8_t>(c.g * num / den),
            static_cast<std::uint8_t>(c.b * num / den), c.a};
}

// Rotates a target-space offset by `degrees` counter-clockwise as seen on screen (y down).
Vec2 rotate_on_screen(Vec2 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    // At 90 degrees {1, 0} becomes {0, -1}: right turns to up on a y-down target. SDL counts
    // angles clockwise, which is why the draw calls pass -angle.
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// A control that cannot be pressed looks it, with everything on it (caption, icon, price); so
// does the one held down.
Tone tone_of(const SceneObject& o, const SceneObject* pressed) {
    Tone t = Tone::Normal;
    // The walk goes on past the pressed object, because a disabled button further up wins over it.
    // The result has to match the tone that list() carries down.
    for (const SceneObject* a = &o; a; a = a->parent()) {
        if (const auto* b = a->get_component<Button>(); b && !b->interactable) return Tone::Disabled;
        if (a == pressed) t = Tone::Pressed;
    }
    return t;
}

// Where an object lands on the target. Unturned rects are snapped to whole pixels, so edges stay
// sharp and pieces laid side by side meet without a seam.
struct Placement {
    // `centre` and `size` stay unrounded even where `rect` is snapped, so the middle of `rect` can
    // lie up to half a pixel away from `centre`.
    Vec2 centre;
    Vec2 size;
    float angle = 0.0f;
    SDL_FRect rect{};
};

Placement place(const SceneObject& o, const CanvasView& view) {
    Placement p;
    const Vec3 at = o.scene_position();
    p.centre = view.to_target({at.x, at.y});
    p.size = o.size() * view.scale();
    p.angle = o.scene_rotation();
    if (p.angle == 0.0f) {
        // The edges are rounded, not the width: neighbours spanning 0..10.4 and 10.4..20.8 become
        // 0..10 and 10..21, and still share an edge.
        const float left = std::round(p.centre.x - p.size.x / 2), right = std::round(p.centre.x + p.size.x / 2);
        const float top = std::round(p.centre.y - p.size.y / 2), bottom = std::round(p.centre.y + p.size.y / 2);
        p.rect = {left, top, right - left, bottom - top};
    } else {
        p.rect = {p.centre.x - p.size.x / 2, p.centre.y - p.size.y / 2, p.size.x, p.size.y};
    }
    return p;
}

// Every pixel a rect turned by `angle` about `pivot` may touch, with a pixel to spare for
// smoothing at its edges.
PixelRect cover(const SDL_FRect& r, float angle, Vec2 pivot) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (angle != 0.0f) {
        const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
        // Start values far beyond pixel coordinates, so the first corner replaces all four.
        x0 = y0 = 1e30f;
        x1 = y1 = -1e30f;
        for (Vec2 c : corners) {
            Vec2 q = pivot + rotate_on_screen(c - pivot, angle);
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
    }
    // An unturned span 10..20 gives left 9 and width 12. Bounds that are too large cost a little
    // extra painting; too small ones would leave old pixels behind.
    const int pad = angle == 0.0f ? 1 : 2;
    const int left = static_cast<int>(std::floor(x0)) - pad, top = static_cast<int>(std::floor(y0)) - pad;
    return {left, top, static_cast<int>(std::ceil(x1)) + pad - left, static_cast<int>(std::ceil(y1)) + pad - top};
}

// Mixes the values that decide an object's pixels into one number.
class Fingerprint {
public:
    // The state so far takes part in each step, so the order of the added values matters as well
    // as the values.
    void add(std::uint64_t v) { h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2); }
    void add(float f) {
        std::uint32_t bits = 0;
        // Works on the raw bits, so 0.0f and -0.0f count as different; the cost is a needless
        // redraw at worst.
        std::memcpy(&bits, &f, sizeof bits);
        add(static_cast<std::uint64_t>(bits));
    }
    void add(Color c) { add(static_cast<std::uint64_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a); }
    void add(std::string_view s) { add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s))); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

std::uint64_t key_of(const SceneObject& o) {
    // Generation in the upper half, index in the lower: generation 2, index 5 gives 0x200000005.
    // An index used again under a new generation therefore gets a different key.
    return static_cast<std::uint64_t>(o.id().generation) << 32 | o.id().index;
}

// Where a label's text block goes in the target, as drawing places it.
SDL_FRect text_box(const Label& label, const TextTexture& t, const Placement& p) {
    // Placed from the unrounded centre and size. For a rect 100 wide centred at 200 and a text 40
    // wide, x is 180 when centred, 150 left-aligned and 210 right-aligned. A text larger than its
    // rect simply hangs over.
    float x = p.centre.x - t.width / 2.0f;
    if (label.align == TextAlign::Left) x = p.centre.x - p.size.x / 2.0f;
    if (label.align == TextAlign::Right) x = p.centre.x + p.size.x / 2.0f - t.width;
    float y = p.centre.y - t.height / 2.0f;
    if (p.angle == 0.0f) {
        x = std::round(x);
        y = std::round(y);
    }
    return {x, y, static_cast<float>(t.width), static_cast<float>(t.height)};
}

PixelRect to_pixels(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
SDL_Rect to_sdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets, FontCache& fonts,
                             std::unordered_set<std::string>& reported)
    : renderer_(renderer), scaled_(renderer), fonts_(fonts), textures_(renderer, assets, reported), text_(renderer, fonts) {
    SDL_RendererInfo info{};
    // Decides whether copy_picture() works with exact-size copies. If the query fails, the
    // renderer is treated as not being a software one.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SceneRenderer::clear_textures() {
    // The scaled copies are keyed by textures that textures_ owns, so they have to go along with
    // them.
    scaled_.clear();
    textures_.clear();
    text_.clear();
    forget();
}

void SceneRenderer::forget() {
    last_.clear();
    // No real target has size -1, so the next changed() reports true and the next draw_changes()
    // paints everything.
    last_width_ = last_height_ = -1;
}

std::vector<DrawItem> SceneRenderer::list(const Scene& scene, const CanvasView& view) {
    // Items by layer, each in hierarchy order.
    std::vector<std::vector<DrawItem>> layers(1);
    // The walk goes parents first: a stack of the ancestors carries the disabled-button dimming
    // and the layer down without looking up the whole chain for every object.
    struct Inherited {
        const SceneObject* object;
        Tone tone;
        int layer;
    };
    // Popped until its top is the current object's parent; a root object empties it. After A, its
    // child B and B's child C, a second child of A pops C and B and finds A.
    std::vector<Inherited> ancestors;
    const SceneObject* pressed = scene.pressed_control();
    scene.walk([&](const SceneObject& o) {
        if (!o.active_in_hierarchy()) return false;
        while (!ancestors.empty() && ancestors.back().object != o.parent()) ancestors.pop_back();
        const auto* button = o.get_component<Button>();
        const auto* image = o.get_component<Image>();
        Tone tone = ancestors.empty() ? Tone::Normal : ancestors.back().tone;
        // Pressed replaces just Normal, so a control inside a disabled one stays disabled, as in
        // tone_of().
        if (button && !button->interactable) tone = Tone::Disabled;
        else if (&o == pressed && tone == Tone::Normal) tone = Tone::Pressed;
        // A child can rise above its parent's layer but not sink below it: under a parent on layer
        // 2, an image with layer 1 is drawn on 2. Negative layers count as 0.
        const int layer = std::max(ancestors.empty() ? 0 : ancestors.back().layer, image ? std::max(image->layer, 0) : 0);
        // Pushed before the size and content checks, so an object that draws nothing still hands
        // its tone and layer to its children.
        ancestors.push_back({&o, tone, layer});
        // Written as a negation so that a NaN size is skipped too.
        if (!(o.size().x > 0.0f && o.size().y > 0.0f)) return true;
        const auto* slider = o.get_component<Slider>();
        const auto* label = o.get_component<Label>();
        const bool has_text = label && !label->text.empty() && label->color.a > 0;
        const bool has_picture = image && image->color.a > 0;
        if (!has_picture && !slider && !has_text) return true;

        const Placement p = place(o, view);
        Fingerprint f;
        f.add(p.rect.x), f.add(p.rect.y), f.add(p.rect.w), f.add(p.rect.h), f.add(p.angle);
        f.add(static_cast<std::uint64_t>(tone));
        PixelRect bounds = cover(p.rect, p.angle, p.centre);
        PixelRect hides;
        if (image) {
            f.add(static_cast<std::uint64_t>(image->picture.id) + 1);
            f.add(image->color), f.add(image->tile.x), f.add(image->tile.y);
            // Tones leave alpha alone, so the image's own alpha is enough here. Without a picture
            // the rect is a flat fill, and full alpha alone makes it solid. A turned object is
            // left out because `cover` can describe upright rects only.
            bool solid = image->color.a == 255 && p.angle == 0.0f;
            if (solid && image->picture) {
                bool missing = false;
                // Looked up for `missing`: a picture that cannot be found must not count as hiding
                // what lies below, since paint() skips everything under a full cover.
                textures_.picture(image->picture, scene.resources().path_of(image->picture), missing);
                solid = !missing && textures_.opaque(image->picture);
            }
            // Unturned rects are already on whole pixels, so the casts cut nothing off.
            if (solid)
                hides = {static_cast<int>(p.rect.x), static_cast<int>(p.rect.y), static_cast<int>(p.rect.w),
                         static_cast<int>(p.rect.h)};
        }
        if (slider) {
            f.add(slider->value()), f.add(slider->max_value()), f.add(slider->fill), f.add(slider->background);
        }
        if (has_text) {
            const Color c = toned(label->color, tone);
            f.add(label->text), f.add(label->font_size), f.add(c);
            // Outline takes the lowest bit and alignment the bits above it, so no two combinations
            // give the same number.
            f.add(static_cast<std::uint64_t>(label->align) << 1 | static_cast<std::uint64_t>(label->outline));
            const int px = static_cast<int>(std::lround(label->font_size * view.scale()));
            const int wrap = static_cast<int>(std::lround(p.size.x));
            // Text may reach beyond its rect, so the bounds grow by its box. Size, wrap and colour
            // must be worked out exactly as in draw_object(), or this box would not be the one
            // painted.
            if (const TextTexture* t = text_.get(label->text, px, c, label->outline, wrap, label->align))
                bounds = united(bounds, cover(text_box(*label, *t, p), p.angle, p.centre));
        }
        // Layers are added on demand: a first item on layer 3 makes four lists, and the unused
        // ones stay empty.
        if (static_cast<std::size_t>(layer) >= layers.size()) layers.resize(static_cast<std::size_t>(layer) + 1);
        layers[static_cast<std::size_t>(layer)].push_back({&o, key_of(o), f.value(), bounds, hides});
        return true;
    });
    std::vector<DrawItem> items;
    for (auto& l : layers) items.insert(items.end(), l.begin(), l.end());
    // What lies just under an item is part of its look: a change of order changes the picture.
    std::uint64_t before = 0;
    // If A, B, C becomes B, A, C, all three looks change, because each now has a different key
    // beneath it. An item that is added or removed likewise marks the one right above it.
    for (DrawItem& d : items) {
        Fingerprint f;
        f.add(d.look), f.add(before);
        d.look = f.value();
        before = d.key;
    }
    return items;
}

void SceneRenderer::paint(const Scene& scene, const std::vector<DrawItem>& items, const CanvasView& view,
                          const PixelRect& clip, int width, int height) {
    const PixelRect target{0, 0, width, height};
    // A region may reach past the target; the part outside is dropped, and nothing is painted if
    // no part is left.
    const PixelRect area = intersected(clip, target);
    if (area.empty()) return;
    SDL_Rect r = to_sdl(area);
    SDL_RenderSetClipRect(renderer_, &r);
    // Without blending the fill overwrites the old pixels, so nothing of the last frame shows
    // through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, letterbox_colour.r, letterbox_colour.g, letterbox_colour.b, 255);
    SDL_RenderFillRect(renderer_, &r);
    SDL_Rect canvas{static_cast<int>(std::lround(view.offset_x())), static_cast<int>(std::lround(view.offset_y())),
                    static_cast<int>(std::lround(view.canvas_pixel_width())),
                    static_cast<int>(std::lround(view.canvas_pixel_height()))};
    // Empty when the area lies wholly in the bars, in which case the letterbox colour is all it
    // needs.
    const PixelRect inside = intersected(area, to_pixels(canvas));
    if (!inside.empty()) {
        // Whatever lies under the last object that paints all of this area opaque stays unseen.
        std::size_t first = 0;
        // Searched from the top down, so the first hit hides the most. The intersection equals
        // `inside` only if the cover contains it completely.
        for (std::size_t i = items.size(); i-- > 0;)
            if (intersected(items[i].cover, inside) == inside) {
                first = i;
                break;
            }
        SDL_Rect c = to_sdl(inside);
        // Zero also means that no cover was found, so the background is needed. If item 0 is
        // itself the cover, this fill is merely painted over.
        if (first == 0) {
            SDL_SetRenderDrawColor(renderer_, canvas_colour.r, canvas_colour.g, canvas_colour.b, 255);
            SDL_RenderFillRect(renderer_, &c);
        }
        // Objects past the canvas edge must not paint into the bars.
        SDL_RenderSetClipRect(renderer_, &c);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (std::size_t i = first; i < items.size(); ++i)
            if (overlaps(items[i].bounds, inside)) draw_object(scene, *items[i].object, view);
    }
    // Lifted again, as the clip would otherwise limit whatever the renderer draws next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::draw(const Scene& scene, int width, int height) {
    // Has to come before list(), which fetches fonts: trimming closes them and ends their
    // pointers.
    fonts_.trim();
    CanvasView view(width, height);
    if (width != last_width_ || height != last_height_) scaled_.clear();  // every drawn size changes
    last_ = list(scene, view);
    last_width_ = width;
    last_height_ = height;
    paint(scene, last_, view, {0, 0, width, height}, width, height);
}

bool SceneRenderer::changed(const Scene& scene, int width, int height) {
    if (width != last_width_ || height != last_height_) return true;
    std::vector<DrawItem> now = list(scene, CanvasView(width, height));
    if (now.size() != last_.size()) return true;
    // The order is compared too, since position i must hold the same object. last_ is left as it
    // was, so a following draw_changes() still finds the difference.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].key != last_[i].key || now[i].look != last_[i].look || !(now[i].bounds == last_[i].bounds))
            return true;
    return false;
}

std::vector<PixelRect> SceneRenderer::draw_changes(const Scene& scene, int width, int height) {
    const PixelRect whole{0, 0, width, height};
    if (width != last_width_ || height != last_height_) {
        draw(scene, width, height);
        return {whole};
    }
    fonts_.trim();
    CanvasView view(width, height);
    std::vector<DrawItem> now = list(scene, view);
    // Objects in last_ may be gone by now; changed_regions() reads just keys, looks and bounds and
    // does not follow `object`.
    std::vector<PixelRect> regions = changed_regions(last_, now);
    long long area = 0;
    for (PixelRect& r : regions) {
        // Clipped before adding up, so parts outside the target do not count towards the share.
        // The regions are disjoint, so no pixel is counted twice.
        r = intersected(r, whole);
        area += r.area();
    }
    std::erase_if(regions, [](const PixelRect& r) { return r.empty(); });
    // Replaced before painting, because paint() follows the object pointers and those in the new
    // list belong to this frame.
    last_ = std::move(now);
    // On a 540 x 960 target of 518400 pixels, the limit is 311040 changed pixels.
    if (static_cast<double>(area) > full_redraw_share * static_cast<double>(whole.area())) {
        paint(scene, last_, view, whole, width, height);
        return {whole};
    }
    // With no regions nothing is painted, and the empty result tells the caller so.
    for (const PixelRect& r : regions) paint(scene, last_, view, r, width, height);
    return regions;
}

void SceneRenderer::fill_rect(Vec2 centre, Vec2 size, float angle, Color c) {
    if (c.a == 0) return;
    if (angle == 0.0f) {
        // Relies on the blend mode paint() has set for see-through colours.
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect r{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // SDL's rect fill cannot turn, so a turned rect is the white texture stretched to size, with
    // its colour supplied by the tint.
    SDL_Texture* white = textures_.white();
    if (!white) return;
    SDL_SetTextureColorMod(white, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(white, c.a);
    SDL_FRect r{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    SDL_RenderCopyExF(renderer_, white, nullptr, &r, -angle, nullptr, SDL_FLIP_NONE);
}

void SceneRenderer::copy_picture(SDL_Texture* tex, Color mod, const SDL_FRect& rect, float angle, Vec2 tile,
                                 bool opaque) {
    // An opaque picture drawn unturned at full alpha covers what is under it: a plain copy, no
    // blending (on the processor the dearest part of drawing a backdrop).
    const SDL_BlendMode mode = opaque && mod.a == 255 && angle == 0.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // Tint, alpha and blend mode are stored in the texture, which several objects may share, so
    // they are set anew before it is drawn.
    auto tint = [mod, mode](SDL_Texture* t) {
        SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(t, mod.a);
        SDL_SetTextureBlendMode(t, mode);
        return t;
    };
    // The size checks come first and guard the divisions. A 1000 x 1000 rect with 10-pixel tiles
    // would need 10000 copies, over the limit, so it is stretched instead.
    const bool tiled = tile.x > 0.0f && tile.y > 0.0f && std::ceil(rect.w / tile.x) * std::ceil(rect.h / tile.y) <= max_tiles;
    const bool exact = software_ && angle == 0.0f;
    if (!tiled) {
        if (exact) {
            const SDL_Rect dst{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                               static_cast<int>(rect.h)};
            SDL_RenderCopy(renderer_, tint(scaled_.get(tex, dst.w, dst.h)), nullptr, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tint(tex), nullptr, &rect, -angle, nullptr, SDL_FLIP_NONE);
        }
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // With exact copies one tile is made at its size and the last ones are cut from it.
    SDL_Texture* one = exact ? scaled_.get(tex, static_cast<int>(std::ceil(tile.x)), static_cast<int>(std::ceil(tile.y)))
                             : tex;
    tint(one);
    const Vec2 size{rect.w, rect.h};
    const Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    // Copies from the top-left corner; the last ones show only their matching part.
    for (float y = 0.0f; y < size.y - 0.01f; y += tile.y) {
        const float h = std::min(tile.y, size.y - y);
        for (float x = 0.0f; x < size.x - 0.01f; x += tile.x) {
            const float w = std::min(tile.x, size.x - x);
            if (angle == 0.0f) {
                // Both ends are rounded, so neighbours meet: tiles of 10.4 cover 0..10 and then
                // 10..21.
                const float x0 = std::round(rect.x + x), y0 = std::round(rect.y + y);
                const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0),
                                   static_cast<int>(std::round(rect.x + x + w) - x0),
                                   static_cast<int>(std::round(rect.y + y + h) - y0)};
                if (dst.w <= 0 || dst.h <= 0) continue;
                // The exact copy has the tile's size rounded up, 11 for 10.4, so pieces of 10 or
                // 11 pixels are cut from it one to one. Otherwise the source part is a share of
                // the texture: 64 wide, tile 30, piece 10 gives 21. At least 1 pixel is kept so
                // the source is not empty.
                const SDL_Rect src = exact ? SDL_Rect{0, 0, dst.w, dst.h}
                                           : SDL_Rect{0, 0, std::max(1, static_cast<int>(std::lround(tw * w / tile.x))),
                                                      std::max(1, static_cast<int>(std::lround(th * h / tile.y)))};
                SDL_RenderCopy(renderer_, one, &src, &dst);
            } else {
                const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * w / tile.x))),
                                   std::max(1, static_cast<int>(std::lround(th * h / tile.y)))};
                // The offset from the middle of the rect to the middle of the piece is turned
                // first, then the piece turns by the same angle about its own middle, so the grid
                // stays together.
                const Vec2 off{x + w / 2 - size.x / 2, y + h / 2 - size.y / 2};
                const Vec2 c2 = centre + rotate_on_screen(off, angle);
                const SDL_FRect dst{c2.x - w / 2, c2.y - h / 2, w, h};
                SDL_RenderCopyExF(renderer_, one, &src, &dst, -angle, nullptr, SDL_FLIP_NONE);
            }
        }
    }
}

void SceneRenderer::draw_object(const Scene& scene, const SceneObject& o, const CanvasView& view) {
    const Placement p = place(o, view);
    // Taken from the snapped rect rather than p.centre, so unturned fills land on the same whole
    // pixels as pictures.
    const Vec2 centre{p.rect.x + p.rect.w / 2, p.rect.y + p.rect.h / 2};
    const Vec2 size{p.rect.w, p.rect.h};
    const float angle = p.angle;
    const float scale = view.scale();
    const Tone tone = tone_of(o, scene.pressed_control());

    if (const auto* image = o.get_component<Image>()) {
        const Color c = toned(image->color, tone);
        if (!image->picture) {
            fill_rect(centre, size, angle, c);
        } else if (c.a > 0) {
            // Picture paths are only read; Scene offers its resources through a non-const accessor.
            const std::string& path = scene.resources().path_of(image->picture);
            bool missing = false;
            // When the picture is missing, the texture is drawn without tint or dimming but with
            // the image's alpha, and blended. Tile sizes are in canvas units and are scaled to
            // pixels here.
            if (SDL_Texture* tex = textures_.picture(image->picture, path, missing))
                copy_picture(tex, missing ? Color{255, 255, 255, c.a} : c, p.rect, angle, image->tile * scale,
                             !missing && textures_.opaque(image->picture));
        }
    }

    if (const auto* slider = o.get_component<Slider>()) {
        fill_rect(centre, size, angle, toned(slider->background, tone));
        float max = slider->max_value();
        // A maximum of zero or less shows an empty bar and avoids the division.
        float fraction = max > 0.0f ? slider->value() / max : 0.0f;
        if (fraction > 0.0f) {
            float w = size.x * fraction;
            // Keeps the fill at the left end: 200 wide at a fraction of 0.25 is 50 wide and moves
            // by -75, covering -100..-50 from the middle. The shift is turned along with the
            // slider.
            Vec2 shift = rotate_on_screen({(w - size.x) / 2.0f, 0.0f}, angle);
            fill_rect(centre + shift, {w, size.y}, angle, toned(slider->fill, tone));
        }
    }

    if (const auto* label = o.get_component<Label>(); label && !label->text.empty() && label->color.a > 0) {
        const Color c = toned(label->color, tone);
        int px = static_cast<int>(std::lround(label->font_size * scale));
        int wrap = static_cast<int>(std::lround(p.size.x));
        const TextTexture* t = text_.get(label->text, px, c, label->outline, wrap, label->align);
        if (!t) return;
        const SDL_FRect box = text_box(*label, *t, p);
        SDL_SetTextureAlphaMod(t->texture, label->color.a);
        if (angle == 0.0f) {
            // Whole pixels keep the glyphs sharp.
            SDL_Rect r{static_cast<int>(box.x), static_cast<int>(box.y), t->width, t->height};
            SDL_RenderCopy(renderer_, t->texture, nullptr, &r);
        } else {
            // SDL takes the pivot relative to the box's corner. Using the rect's centre, not the
            // text's, makes an aligned label turn together with its rect: centre 200 and box at
            // 150 give a pivot of 50.
            SDL_FPoint pivot{p.centre.x - box.x, p.centre.y - box.y};
            SDL_RenderCopyExF(renderer_, t->texture, nullptr, &box, -angle, &pivot, SDL_FLIP_NONE);
        }
    }
}

}  // namespace nr
