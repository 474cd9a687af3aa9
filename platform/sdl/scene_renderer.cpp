#include "platform/sdl/scene_renderer.hpp"

#include <SDL.h>

#include <cmath>
#include <numbers>

#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/canvas_view.hpp"
#include "platform/sdl/font_cache.hpp"
#include "platform/slider.hpp"

namespace nr {
namespace {

Color dimmed(Color c) {
    return {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2), static_cast<std::uint8_t>(c.b / 2),
            c.a};
}

// Rotates a target-space offset by `degrees` counter-clockwise as seen on screen (y down).
Vec2 rotate_on_screen(Vec2 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets, FontCache& fonts,
                             std::unordered_set<std::string>& reported)
    : renderer_(renderer), fonts_(fonts), textures_(renderer, assets, reported), text_(renderer, fonts) {}

void SceneRenderer::clear_textures() {
    textures_.clear();
    text_.clear();
}

void SceneRenderer::draw(const Scene& scene, int width, int height) {
    fonts_.trim();
    CanvasView view(width, height);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, letterbox_colour.r, letterbox_colour.g, letterbox_colour.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect canvas{static_cast<int>(std::lround(view.offset_x())), static_cast<int>(std::lround(view.offset_y())),
                    static_cast<int>(std::lround(view.canvas_pixel_width())),
                    static_cast<int>(std::lround(view.canvas_pixel_height()))};
    SDL_SetRenderDrawColor(renderer_, canvas_colour.r, canvas_colour.g, canvas_colour.b, 255);
    SDL_RenderFillRect(renderer_, &canvas);
    // Objects past the canvas edge must not paint into the bars.
    SDL_RenderSetClipRect(renderer_, &canvas);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const Vec2 origin = view.to_target({0.0f, 0.0f});
    scene.walk([&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return false;
        if (o.size().x > 0.0f && o.size().y > 0.0f) draw_object(scene, o, view.scale(), origin);
        return true;
    });
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::fill_rect(Vec2 centre, Vec2 size, float angle, Color c) {
    if (c.a == 0) return;
    if (angle == 0.0f) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect r{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    SDL_Texture* white = textures_.white();
    if (!white) return;
    SDL_SetTextureColorMod(white, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(white, c.a);
    SDL_FRect r{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    SDL_RenderCopyExF(renderer_, white, nullptr, &r, -angle, nullptr, SDL_FLIP_NONE);
}

void SceneRenderer::draw_object(const Scene& scene, const SceneObject& o, float scale, Vec2 origin) {
    const Vec3 p = o.scene_position();
    const Vec2 centre{origin.x + p.x * scale, origin.y - p.y * scale};
    const Vec2 size = o.size() * scale;
    const float angle = o.scene_rotation();

    if (const auto* image = o.get_component<Image>()) {
        Color c = image->color;
        // A disabled button looks disabled; worked out here so drawing never touches the component.
        if (const auto* button = o.get_component<Button>(); button && !button->interactable) c = dimmed(c);
        if (!image->picture) {
            fill_rect(centre, size, angle, c);
        } else if (c.a > 0) {
            // Picture paths are only read; Scene offers its resources through a non-const accessor.
            const std::string& path = scene.resources().path_of(image->picture);
            bool missing = false;
            if (SDL_Texture* tex = textures_.picture(image->picture, path, missing)) {
                if (missing)
                    SDL_SetTextureColorMod(tex, 255, 255, 255);
                else
                    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(tex, c.a);
                SDL_FRect r{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
                SDL_RenderCopyExF(renderer_, tex, nullptr, &r, -angle, nullptr, SDL_FLIP_NONE);
            }
        }
    }

    if (const auto* slider = o.get_component<Slider>()) {
        fill_rect(centre, size, angle, slider->background);
        float max = slider->max_value();
        float fraction = max > 0.0f ? slider->value() / max : 0.0f;
        if (fraction > 0.0f) {
            float w = size.x * fraction;
            Vec2 shift = rotate_on_screen({(w - size.x) / 2.0f, 0.0f}, angle);
            fill_rect(centre + shift, {w, size.y}, angle, slider->fill);
        }
    }

    if (const auto* label = o.get_component<Label>(); label && !label->text.empty() && label->color.a > 0) {
        int px = static_cast<int>(std::lround(label->font_size * scale));
        int wrap = static_cast<int>(std::lround(size.x));
        const TextTexture* t = text_.get(label->text, px, label->color, label->outline, wrap, label->align);
        if (!t) return;
        float x = centre.x - t->width / 2.0f;
        if (label->align == TextAlign::Left) x = centre.x - size.x / 2.0f;
        if (label->align == TextAlign::Right) x = centre.x + size.x / 2.0f - t->width;
        float y = centre.y - t->height / 2.0f;
        SDL_SetTextureAlphaMod(t->texture, label->color.a);
        if (angle == 0.0f) {
            // Whole pixels keep the glyphs sharp.
            SDL_Rect r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t->width, t->height};
            SDL_RenderCopy(renderer_, t->texture, nullptr, &r);
        } else {
            SDL_FRect r{x, y, static_cast<float>(t->width), static_cast<float>(t->height)};
            SDL_FPoint pivot{centre.x - x, centre.y - y};
            SDL_RenderCopyExF(renderer_, t->texture, nullptr, &r, -angle, &pivot, SDL_FLIP_NONE);
        }
    }
}

}  // namespace nr
