/*
 * Checks whether label texts fit their rects at a given scale, without drawing. Each visible label
 * first has its words measured against the width, then its wrapped lines against the height.
 * Fonts, rounding and line breaking follow the drawing code, so the two have to change together.
 */
#include "platform/sdl/label_fit.hpp"

#include <SDL_ttf.h>

#include <cmath>
#include <string_view>

#include "platform/label.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/font_cache.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/text_layout.hpp"

namespace nr {

namespace {

// Glyph edges may reach a pixel or two past the rect without looking cramped.
constexpr int slack = 2;

// Copies the text because SDL_ttf needs a terminating zero, which a string_view need not have. A
// failed measurement counts as width 0.
int width_of(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0;
    std::string z(s);
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, z.c_str(), &w, &h) == 0 ? w : 0;
}

// Writes a line break as a backslash and an n, so a description stays on one line.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

}  // namespace

std::vector<std::string> overflowing_labels(const Scene& scene, FontCache& fonts, float scale) {
    std::vector<std::string> problems;
    scene.walk([&](const SceneObject& o) {
        if (!o.active_in_hierarchy()) return false;
        const auto* label = o.get_component<Label>();
        if (!label || label->text.empty() || label->color.a == 0 || o.size().x <= 0.0f || o.size().y <= 0.0f)
            return true;
        // Sizes worked out as drawing does.
        const int px = static_cast<int>(std::lround(label->font_size * scale));
        TTF_Font* font = fonts.get(px);
        if (!font) return true;
        const int outline = label->outline ? TextCache::outline_width(px) : 0;
        // The outline takes room on both sides: a rect 100 units wide at scale 0.5 with an outline
        // of 2 leaves 50 - 4 = 46 pixels.
        const int room = static_cast<int>(std::lround(o.size().x * scale)) - 2 * outline;
        const int high = static_cast<int>(std::lround(o.size().y * scale));
        const std::string where = "\"" + o.full_path() + "\" (\"" + shown(label->text) + "\") at scale " +
                                  std::to_string(scale).substr(0, 6);
        // A word that does not fit on a line of its own would be cut between its letters.
        std::string_view rest = label->text;
        // Neighbouring separators give empty words, which measure 0. The first word that is too
        // wide ends the check, so a label is reported once.
        while (!rest.empty()) {
            const auto cut = rest.find_first_of(" \n");
            const std::string_view word = rest.substr(0, cut);
            if (width_of(font, word) > room) {
                problems.push_back(where + ": \"" + std::string(word) + "\" is " + std::to_string(width_of(font, word)) +
                                   " wide, the rect " + std::to_string(room));
                return true;
            }
            rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        }
        const auto lines = layout_lines(label->text, room, [font](std::string_view s) { return width_of(font, s); });
        // Line skip counts between lines and the full font height once: 3 lines with skip 20,
        // height 24 and outline 1 need 40 + 24 + 2 = 66.
        const int height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font) + 2 * outline;
        // Slack applies to the height alone: 66 passes in a rect 64 high, 67 does not.
        if (height > high + slack)
            problems.push_back(where + ": " + std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines") +
                               " need " + std::to_string(height) + " high, the rect is " + std::to_string(high));
        return true;
    });
    return problems;
}

}  // namespace nr
