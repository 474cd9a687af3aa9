// Draws every picture of the game into <assets>/Image/... at build time, so no binary art is kept
// in the source tree. Usage: gen_pictures <assets_dir>
#define SDL_MAIN_HANDLED
#include "raster.hpp"

#include <SDL_ttf.h>

#include <array>
#include <chrono>
#include <map>
#include <string>

using namespace nr::raster;
namespace fs = std::filesystem;

namespace {

// The font path is fixed. If it can't be opened, Fonts::get() prints the reason and returns null,
// text() then draws nothing, and ui_title() gives back a blank canvas.
const char* const kFontFile = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// Fonts by pixel size, opened on first use.
class Fonts {
public:
    // Copying is deleted because the map holds raw pointers that the destructor closes. A copy
    // would close the same fonts a second time.
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // This has to run before TTF_Quit(), so main() keeps its Out, and with it this cache, in an
    // inner block that ends first. Sizes that failed to open are stored as null and skipped.
    ~Fonts() {
        for (auto& [size, font] : fonts_)
            if (font) TTF_CloseFont(font);
    }
    TTF_Font* get(int size) {
        // operator[] adds a null entry for a size not seen before, and the reference lets the
        // opened font be stored straight into the map. After a failed open the entry stays null,
        // so the next call for that size tries again and prints again.
        TTF_Font*& f = fonts_[size];
        if (!f) {
            f = TTF_OpenFont(kFontFile, size);
            if (!f) std::fprintf(stderr, "gen_pictures: cannot open %s: %s\n", kFontFile, TTF_GetError());
        }
        // The cache keeps ownership. Callers must not close the font, and since all users of a
        // size share one TTF_Font, they must undo any setting they change on it, as text() does
        // with the outline.
        return f;
    }

private:
    // Pixel size to open font, owned here. A null value marks a size whose last open failed.
    std::map<int, TTF_Font*> fonts_;
};

// Where pictures go and how the writing went.
struct Out {
    fs::path root;
    Fonts fonts;
    // Counts successful saves only; main() prints it at the end.
    int written = 0;
    // Turns false on the first failed save and stays false. main() turns it into the exit code
    // after the remaining pictures have been tried.
    bool ok = true;
    // The path is relative to root and has no extension, for example "Image/Road/H" becomes
    // <root>/Image/Road/H.png. A failure is recorded instead of stopping the run, so one bad file
    // does not keep the others from being written.
    void save(const Canvas& cv, const std::string& path) {
        if (cv.save(root / (path + ".png")))
            ++written;
        else
            ok = false;
    }
};

// ---------------------------------------------------------------- text

// The box of the visible ink of a rendered text surface.
Box ink_bounds(SDL_Surface* surface) {
    // The box starts inside out, so the first join with a visible pixel replaces all four sides.
    // If no pixel qualifies, x0 stays greater than x1, which the test at the end uses to detect
    // blank text.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    // RGBA32 has the bytes in R, G, B, A order on any machine, so byte 3 of a pixel is its alpha.
    // The conversion makes a new surface that is freed here; the caller still owns the one passed
    // in. If it fails, the whole surface counts as ink.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
        auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        // Alpha of 60 or less is ignored, so faint antialiased fringes don't shift the centring.
        // The + 1 makes the box cover the full pixel: a single pixel at (3, 5) gives x 3 to 4 and
        // y 5 to 6.
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] > 60) b = join(b, {float(x), float(y), float(x + 1), float(y + 1)});
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // Text without visible ink, such as a space, falls back to the full surface size, so callers
    // never get the inverted box.
    if (b.x0 > b.x1) return {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
    return b;
}

// Text centred (by its ink) on a point, with an outline of the given width around it.
template <class P>
void text(Canvas& cv, TTF_Font* font, const std::string& s, Vec centre, const P& fill, Color ink, int outline) {
    // A null font means the font file could not be opened; the picture is then drawn without its
    // text.
    if (!font) return;
    // The text is rendered in plain white because its colour comes from the paint handed to
    // stamp(): fill for the letters, ink for the outline.
    SDL_Surface* in = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!in) return;
    Box b = ink_bounds(in);
    // Shifts the surface so that the middle of the ink, not of the surface, lands on centre. If
    // the ink spans x 4 to 20, its middle is 12, and a centre of 32 puts the surface at x = 20.
    // Rounding keeps the glyphs on whole pixels.
    int x = static_cast<int>(std::lround(centre.x - (b.x0 + b.x1) / 2));
    int y = static_cast<int>(std::lround(centre.y - (b.y0 + b.y1) / 2));
    if (outline > 0) {
        // The outline is a setting of the shared cached font. It has to go back to 0 below, or the
        // next text drawn at this size would come out with an outline nobody asked for.
        TTF_SetFontOutline(font, outline);
        if (SDL_Surface* o = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255})) {
            // An outlined rendering is larger by the outline width on every side, so moving it up
            // and left by that much lines it up with the plain text. It is stamped first so the
            // letters lie on top of it.
            cv.stamp(o, x - outline, y - outline, ink);
            SDL_FreeSurface(o);
        }
        TTF_SetFontOutline(font, 0);
    }
    cv.stamp(in, x, y, fill);
    SDL_FreeSurface(in);
}

// ---------------------------------------------------------------- shared pieces

// One solid piece: soft drop shadow, dark outline, then the fill.
template <class S, class P>
void solid(Canvas& cv, const S& s, const P& paint, Color ink, float width, bool drop = true) {
    // The shadow is cast by the shape including its outline, so it shows beyond the ink and not
    // just beyond the fill. Small pieces, and pieces lying on top of another one, pass drop =
    // false.
    if (drop) cv.shadow(grow(s, width), {1.5f, 3.f}, 4.f, {0, 0, 0, 0.32f});
    cv.outlined(s, paint, ink, width);
}

// A white sheen fading downward over a shape.
template <class S>
void sheen(Canvas& cv, const S& s, float a = 0.5f) {
    // The gradient runs over the shape's own box, so the sheen has strength a at the top and
    // reaches zero at the bottom whatever the size.
    Box b = s.box();
    cv.fill(s, vgrad({1, 1, 1, a}, {1, 1, 1, 0}, b.y0, b.y1), 1.5f);
}

// A small four-pointed sparkle.
void sparkle(Canvas& cv, Vec c, float r, Color col) {
    cv.fill(star(c, r, r * 0.28f, 4), col);
}

// A coin seen face on, with a dollar sign.
void coin(Canvas& cv, Out& out, Vec c, float r, float line_w) {
    Color gold = hex(0xf7c53a), ink = hex(0x5a3700);
    // Only coins with a radius above 14 cast a shadow: those of ui_coin (26) and tower_money (27)
    // do, while those of shot_money (9.5) and money_monster (11) do not.
    solid(cv, Circle{c, r}, ball(gold, c, r, 0.5f, 0.3f), ink, line_w, r > 14);
    // The inner ring scales with the coin but is at least 1.2 pixels wide, so it survives on small
    // ones: r = 9.5 would give 0.76 and gets 1.2, while r = 26 gives 2.08.
    cv.fill(shell(Circle{c, r * 0.76f}, std::max(1.2f, r * 0.08f)), hex(0xc8860e, 0.9f));
    sheen(cv, Ellipse{c + Vec{-r * 0.25f, -r * 0.45f}, r * 0.45f, r * 0.25f}, 0.55f);
    // The font size follows the radius and is cut to a whole number: r = 26 gives 32 and r = 9.5
    // gives 11. Each distinct result adds one font to the cache.
    text(cv, out.fonts.get(static_cast<int>(r * 1.25f)), "$", c + Vec{0, r * 0.02f}, hex(0x9a5c00),
         hex(0xffe9a0, 0.8f), 1);
}

// A padlock: shackle above a rounded body with a keyhole.
void padlock(Canvas& cv, Vec c, float s, Color metal, Color ink, float line_w) {
    // y grows downward, so an arc starting at pi and spanning pi passes over the top. Its two ends
    // are where legL and legR begin, which makes arc and legs one hoop.
    Arc shackle{c + Vec{0, -s * 0.2f}, s * 0.32f, s * 0.08f, pi, pi};
    Line legL{c + Vec{-s * 0.32f, -s * 0.2f}, c + Vec{-s * 0.32f, s * 0.05f}, s * 0.08f};
    Line legR{c + Vec{s * 0.32f, -s * 0.2f}, c + Vec{s * 0.32f, s * 0.05f}, s * 0.08f};
    auto hoop = unite(shackle, unite(legL, legR));
    Color steel = hex(0xc9ced8);
    cv.outlined(hoop, ball(steel, c + Vec{0, -s * 0.35f}, s * 0.4f), ink, line_w);
    // The body starts at -0.08 s while the legs reach down to +0.05 s. Since the body is drawn
    // after the hoop, it hides the leg ends and the shackle seems to go into it.
    RoundRect body = rrect(c.x - s * 0.5f, c.y - s * 0.08f, c.x + s * 0.5f, c.y + s * 0.62f, s * 0.12f);
    solid(cv, body, vgrad(lighter(metal, 0.3f), darker(metal, 0.2f), c.y - s * 0.08f, c.y + s * 0.62f), ink,
          line_w, false);
    sheen(cv, rrect(c.x - s * 0.42f, c.y - s * 0.02f, c.x + s * 0.42f, c.y + s * 0.16f, s * 0.08f), 0.45f);
    Color hole = darker(metal, 0.75f);
    cv.fill(Circle{c + Vec{0, s * 0.22f}, s * 0.1f}, hole);
    cv.fill(Polygon{{c + Vec{-s * 0.05f, s * 0.24f}, c + Vec{s * 0.05f, s * 0.24f}, c + Vec{s * 0.08f, s * 0.44f},
                     c + Vec{-s * 0.08f, s * 0.44f}}},
            hole);
}

// A drop: round at the bottom, pointed at the top.
Any droplet(Vec c, float r, float tip_y) {
    // The cone's sides touch the circle at its tangent points, so there is no kink where they
    // meet. For c.y = 14.5, tip_y = 2.5 and r = 7, d is 12, the cosine 0.583 and the sine 0.812,
    // which puts those points 5.7 to either side of the centre and 4.1 above it.
    float d = c.y - tip_y;
    // The tip has to lie above the centre by more than r for the tangents to exist. max() keeps
    // the square root from getting a negative number when it is closer, and d must not be zero.
    float cosf_ = r / d, sinf_ = std::sqrt(std::max(0.f, 1 - cosf_ * cosf_));
    Polygon cone{{{c.x, tip_y}, c + Vec{r * sinf_, -r * cosf_}, c, c + Vec{-r * sinf_, -r * cosf_}}};
    return any(unite(Circle{c, r}, cone));
}

// A flame: a drop whose tip leans a little and with two side tongues.
Any flame(Vec c, float r, float tip_y, float lean) {
    std::vector<Any> parts;
    parts.push_back(droplet(c, r, tip_y));
    // The side tongues are sized by the flame's height, so they keep their proportion. With c.y =
    // 76 and tip_y = 30 the height is 46, and the left one reaches 25.3 above the centre, the
    // right one 22.1.
    parts.push_back(any(Polygon{{c + Vec{-r * 0.95f, -r * 0.1f}, c + Vec{-r * 1.05f, -(c.y - tip_y) * 0.55f},
                                 c + Vec{-r * 0.2f, -r * 0.6f}}}));
    // lean moves the point of this right tongue only; the main tip stays straight above c.
    parts.push_back(any(Polygon{{c + Vec{r * 0.95f, -r * 0.1f}, c + Vec{r * 1.0f + lean, -(c.y - tip_y) * 0.48f},
                                 c + Vec{r * 0.2f, -r * 0.6f}}}));
    return any(grow(unite_all(std::move(parts)), 0.5f));
}

// A snowflake of six arms with side branches.
Any snowflake(Vec c, float r, float thick) {
    std::vector<Any> parts;
    for (int i = 0; i < 6; ++i) {
        // The first arm points straight up, because y grows downward, and the others follow at 60
        // degree steps.
        float a = -pi / 2 + i * pi / 3;
        Vec tip = c + polar(a, r);
        parts.push_back(any(line(c, tip, thick)));
        // The side branches leave the arm at 55% of its length, 0.8 radians (about 46 degrees) to
        // either side. For r = 33 they start 18.2 from the centre and are 10.6 long.
        Vec mid = c + polar(a, r * 0.55f);
        parts.push_back(any(line(mid, mid + polar(a - 0.8f, r * 0.32f), thick * 0.8f)));
        parts.push_back(any(line(mid, mid + polar(a + 0.8f, r * 0.32f), thick * 0.8f)));
    }
    parts.push_back(any(regular(c, r * 0.22f, 6)));
    return unite_all(std::move(parts));
}

// ---------------------------------------------------------------- monsters

struct Look {
    // A glow with zero alpha means no halo; monster() tests glow.a before drawing one.
    Color body, ink, horn, glow;
};

// Every five levels a new colour; the last two tiers are dark and glow so they read on the map.
Look tier_look(int tier) {
    // One hue in degrees for each of the tiers 0 to 7. Tiers 8 and 9 have fixed colours further
    // down, so the table must not be indexed with them.
    static const std::array<float, 8> hues{112, 170, 210, 272, 314, 356, 26, 48};
    if (tier < 8) {
        Color b = hsv(hues[tier], tier == 7 ? 0.78f : 0.68f, 0.94f);
        // Horns are a light tint of the body up to tier 3 and bone coloured from tier 4. The ink
        // keeps the body's hue but is much darker, so outlines suit the colour.
        return {b, hsv(hues[tier], 0.85f, 0.24f), tier < 4 ? lighter(b, 0.5f) : hex(0xf6eed8), {0, 0, 0, 0}};
    }
    if (tier == 8) return {hex(0x5f6672), hex(0x101216), hex(0xdfe3ea), hex(0xe6ecf6, 0.5f)};
    return {hex(0x3e0c14), hex(0x070103), hex(0xff6a2a), hex(0xff2a20, 0.7f)};
}

// A curved horn standing out of the body at angle a from straight up.
void horn(Canvas& cv, Vec c, float rx, float ry, float a, float length, float width, Color col, Color ink,
          float ow, float curl) {
    Vec dir = polar(-pi / 2 + a);
    // The root sits at 82% of the way to the body's edge, inside the silhouette. monster() draws
    // horns before the body, which then covers the root.
    Vec base = c + Vec{dir.x * rx * 0.82f, dir.y * ry * 0.82f};
    Vec perp{-dir.y, dir.x};
    // The horn leaves along dir and ends along bend. mid blends the two directions, and this gives
    // the curve: with curl = 0 all the points line up in a straight spike.
    Vec bend = rotate(dir, curl);
    Vec tip = base + bend * length;
    Vec mid = base + (dir * 0.55f + bend * 0.45f) * (length * 0.55f);
    // The outline goes up one side and down the other, narrowing from the full width at the base
    // to 45% at mid and to a point at the tip.
    Polygon p{{base - perp * width, mid - perp * (width * 0.45f), tip, mid + perp * (width * 0.45f), base + perp * width}};
    cv.outlined(grow(p, 1.2f), lgrad(base, darker(col, 0.2f), tip, lighter(col, 0.35f)), ink, ow);
}

// A round eye looking slightly toward dir.
void eye(Canvas& cv, Vec p, float r, Vec look, Color ink, float ow) {
    cv.outlined(Ellipse{p, r * 0.9f, r}, vgrad(hex(0xffffff), hex(0xdfe4ec), p.y - r, p.y + r), ink, ow);
    // look is an offset, not normalised here. With length 1 the pupil moves 0.28 r, so its edge
    // lies at 0.80 r, still inside the white's half-width of 0.9 r; much longer vectors would push
    // it out over the outline.
    Vec pupil = p + look * (r * 0.28f);
    cv.fill(Circle{pupil, r * 0.52f}, hex(0x1a1222));
    cv.fill(Circle{pupil + Vec{-r * 0.2f, -r * 0.22f}, r * 0.2f}, hex(0xffffff));
}

// A glowing slanted eye for the dark tiers.
void glow_eye(Canvas& cv, Vec p, float r, float slant, Color col) {
    RoundRect e{p, {r * 1.0f, r * 0.45f}, r * 0.44f, slant};
    // The wide soft halo goes first, then the lens, then the dark slit. The slit stays upright
    // whatever the slant.
    cv.fill(grow(e, r * 0.6f), alpha(col, 0.45f), r * 0.8f);
    cv.fill(e, vgrad(lighter(col, 0.6f), col, p.y - r * 0.5f, p.y + r * 0.5f));
    cv.fill(RoundRect{p, {r * 0.12f, r * 0.38f}, r * 0.1f, 0}, hex(0x200000));
}

// An angry brow over an eye; inner is the side toward the face's middle (+1 right, -1 left).
void brow(Canvas& cv, Vec eye_c, float r, float inner, Color col) {
    // a is the outer end and b the inner one, half an r lower, so the brow slopes down toward the
    // nose. The left eye passes +1 and the right eye -1.
    Vec a = eye_c + Vec{-inner * r * 1.0f, -r * 1.45f}, b = eye_c + Vec{inner * r * 0.95f, -r * 0.95f};
    cv.fill(line(a, b, r * 0.5f), col);
}

// A crown with np points resting on the head.
void crown(Canvas& cv, Vec c, float w, float h, int np, float ow) {
    // np must be at least 2, because the spikes are spaced by w / (np - 1). The first and last
    // spikes stand right above the two ends of the band.
    float by = c.y, x0 = c.x - w / 2, x1 = c.x + w / 2;
    Polygon p;
    p.pts.push_back({x0, by});
    for (int i = 0; i < np; ++i) {
        float x = x0 + w * i / (np - 1);
        p.pts.push_back({x, by - h});
        // A valley at 42% of the height goes between neighbouring spikes. The last spike has none
        // after it, so the outline drops straight down to the corner.
        if (i + 1 < np) p.pts.push_back({x + w / (np - 1) / 2, by - h * 0.42f});
    }
    p.pts.push_back({x1, by});
    Color gold = hex(0xffd24a), ink = hex(0x3e2400);
    cv.outlined(grow(p, 0.8f), vgrad(hex(0xfff0a0), hex(0xe29a18), by - h, by), ink, ow);
    cv.fill(rrect(x0, by - h * 0.28f, x1, by, 1.5f), darker(gold, 0.15f));
    for (int i = 0; i < np; ++i) {
        float x = x0 + w * i / (np - 1);
        cv.outlined(Circle{{x, by - h}, h * 0.11f + 0.6f}, hex(0xfff6c8), ink, 1.f);
    }
    static const std::array<std::uint32_t, 3> jewels{0xe8283c, 0x2a7cff, 0x2ad06a};
    int nj = np < 5 ? 1 : 3;
    for (int i = 0; i < nj; ++i) {
        // A lone jewel sits in the middle. Three sit at -0.35 w, 0 and +0.35 w from it; the case
        // split also avoids dividing by nj - 1 when that is zero.
        float x = c.x + (nj == 1 ? 0.f : (w * 0.7f) * (i / float(nj - 1) - 0.5f));
        cv.outlined(Circle{{x, by - h * 0.14f}, h * 0.11f + 0.5f}, hex(jewels[i % 3]), ink, 0.9f);
    }
}

// The creature of a level: bigger, redder, hornier and fiercer as the level rises.
Canvas monster(int k) {
    Canvas cv(96, 96);
    // Level k is expected to be at least 1. Level 1 gives tier 0 and step 0, level 40 gives tier 7
    // and step 4, level 49 gives tier 9 and step 3. The cap at 9 keeps higher levels in the last
    // tier.
    int tier = std::min((k - 1) / 5, 9), step = (k - 1) % 5;
    // Runs from 0 at level 1 to 1 at level 49, the last one main() draws. With it E grows from 25
    // to 46 and the body's half-width R from 20 to 36.8.
    float frac = (k - 1) / 48.f;
    float E = 25.f + 21.f * frac;  // half the creature's extent
    Look L = tier_look(tier);
    float R = 0.8f * E, ry = 0.86f * R;
    // The body sits lower as it grows, which leaves headroom for horns and crown. At level 49 the
    // centre is at y = 55.8, the feet end at 88.9 and their ink at 92.5, still inside the 96 pixel
    // canvas.
    Vec c{48, 48 + 0.17f * E};
    float ow = 2.4f + 1.2f * frac;

    Ellipse body{c, R, ry};
    Ellipse footL{c + Vec{-0.46f * R, 0.8f * ry}, 0.33f * R, 0.21f * R};
    Ellipse footR{c + Vec{0.46f * R, 0.8f * ry}, 0.33f * R, 0.21f * R};
    // Body and feet as one silhouette. Growing this union for halo and ink gives a single rim
    // around all of it, without ink lines where the feet meet the body.
    auto whole = unite(body, unite(footL, footR));

    cv.fill(Ellipse{{48, c.y + ry * 0.98f}, R * 0.95f, R * 0.2f}, Color{0, 0, 0, 0.35f}, 3.f);
    if (L.glow.a > 0) cv.fill(grow(whole, ow + 2.5f), L.glow, 4.f);

    // Horns: one more every level within a tier; from level 40 two big horns flank a crown.
    float hl = R * (0.5f + 0.014f * tier), hw = R * (0.17f + 0.006f * tier);
    Color horn_col = L.horn;
    if (k >= 40) {
        // The curl has the opposite sign to the lean here, so these two horns bend back toward
        // upright and frame the crown, while the smaller horns below curl the way they lean.
        for (float a : {-0.8f, 0.8f}) horn(cv, c, R, ry, a, hl * 1.1f, hw * 1.2f, horn_col, L.ink, ow, -a * 0.6f);
    } else {
        int n = step + 1;
        // The fan widens with the count: three horns stand at -0.7, 0 and 0.7 radians, five reach
        // the cap of 1.1.
        float spread = std::min(0.3f + 0.2f * (n - 1), 1.1f);
        for (int i = 0; i < n; ++i) {
            // A single horn stands straight up and needs its own case, because the formula would
            // divide by n - 1 = 0.
            float a = n == 1 ? 0.f : -spread + 2 * spread * i / (n - 1);
            horn(cv, c, R, ry, a, hl, hw, horn_col, L.ink, ow, a * 0.45f + (a >= 0 ? 0.12f : -0.12f));
        }
    }

    // The order matters from here on: the ink covers the horn roots, the feet go on the ink, and
    // the body covers the tops of the feet.
    cv.fill(grow(whole, ow), L.ink);
    cv.fill(footL, ball(darker(L.body, 0.2f), footL.c, footL.rx));
    cv.fill(footR, ball(darker(L.body, 0.2f), footR.c, footR.rx));
    cv.fill(body, ball(L.body, c, R, tier >= 8 ? 0.3f : 0.45f, 0.4f));

    // Belly patch and rim light keep the round form readable at a glance.
    cv.fill(intersect(Ellipse{c + Vec{0, ry * 0.45f}, R * 0.6f, ry * 0.5f}, body), alpha(lighter(L.body, 0.5f), 0.3f),
            2.f);
    // The cracks are cut to the body, so they cannot spill over the ink rim where their points
    // come close to the edge.
    if (tier == 9) {
        // Glowing cracks on the darkest monsters.
        Color lava = hex(0xff4a1a, 0.85f);
        cv.fill(intersect(Path{{c + Vec{-R * 0.9f, -ry * 0.1f}, c + Vec{-R * 0.6f, ry * 0.05f},
                                c + Vec{-R * 0.55f, ry * 0.35f}, c + Vec{-R * 0.3f, ry * 0.55f}},
                               0.9f},
                          body),
                lava);
        cv.fill(intersect(Path{{c + Vec{R * 0.95f, ry * 0.15f}, c + Vec{R * 0.62f, ry * 0.2f},
                                c + Vec{R * 0.5f, ry * 0.5f}},
                               0.9f},
                          body),
                lava);
    } else if (tier == 8) {
        // Spots are given as fractions of the body's radii, so they keep their places as it grows.
        // The offsets must stay well inside the unit circle, since these circles are not clipped
        // to the body.
        for (Vec s : {Vec{-0.62f, 0.3f}, Vec{0.66f, 0.15f}, Vec{0.5f, 0.55f}, Vec{-0.4f, 0.6f}})
            cv.fill(Circle{c + Vec{s.x * R, s.y * ry}, R * 0.07f}, hex(0x8e96a4, 0.8f));
    } else if (tier >= 4) {
        for (Vec s : {Vec{-0.68f, 0.25f}, Vec{0.7f, 0.1f}, Vec{0.58f, 0.45f}})
            cv.fill(Circle{c + Vec{s.x * R, s.y * ry}, R * 0.09f}, alpha(darker(L.body, 0.35f), 0.55f));
    }
    cv.fill(RoundRect{c + Vec{-R * 0.42f, -ry * 0.55f}, {R * 0.26f, R * 0.11f}, R * 0.11f, -0.55f},
            Color{1, 1, 1, tier >= 8 ? 0.3f : 0.55f}, 1.5f);

    // Eyes: two, then three from tier 4, glowing from tier 8; angry brows from tier 2.
    float ey = c.y - ry * 0.16f;
    if (tier >= 8) {
        Color gc = tier == 8 ? hex(0xff3a2a) : hex(0xffc21a);
        float r = R * 0.2f;
        glow_eye(cv, {c.x - R * 0.36f, ey}, r, 0.38f, gc);
        glow_eye(cv, {c.x + R * 0.36f, ey}, r, -0.38f, gc);
        // Glowing eyes are flat, less than half as high as a round eye of the same r, so the brow
        // is lowered by 0.4 r to sit close to them.
        brow(cv, {c.x - R * 0.36f, ey + r * 0.4f}, r, 1, L.ink);
        brow(cv, {c.x + R * 0.36f, ey + r * 0.4f}, r, -1, L.ink);
    } else if (tier >= 4) {
        float r = R * 0.19f;
        eye(cv, {c.x - R * 0.44f, ey + r * 0.2f}, r, {0.3f, 0.4f}, L.ink, 1.4f);
        eye(cv, {c.x + R * 0.44f, ey + r * 0.2f}, r, {-0.3f, 0.4f}, L.ink, 1.4f);
        // The middle eye is a little larger, sits above the other two and looks straight down.
        eye(cv, {c.x, ey - r * 0.75f}, r * 1.05f, {0, 0.45f}, L.ink, 1.4f);
        if (tier >= 6) {
            brow(cv, {c.x - R * 0.44f, ey + r * 0.2f}, r, 1, L.ink);
            brow(cv, {c.x + R * 0.44f, ey + r * 0.2f}, r, -1, L.ink);
        }
    } else {
        float r = R * 0.24f;
        eye(cv, {c.x - R * 0.36f, ey}, r, {0.25f, 0.3f}, L.ink, 1.5f);
        eye(cv, {c.x + R * 0.36f, ey}, r, {-0.25f, 0.3f}, L.ink, 1.5f);
        if (tier >= 2) {
            brow(cv, {c.x - R * 0.36f, ey}, r, 1, L.ink);
            brow(cv, {c.x + R * 0.36f, ey}, r, -1, L.ink);
        }
    }

    // Mouth: a smile, then an open grin, then more and more fangs.
    float my = c.y + ry * 0.36f;
    if (tier == 0) {
        // The arc starts at 0.22 pi and spans 0.56 pi, which centres it on 0.5 pi, straight down,
        // so the smile is symmetric.
        cv.fill(Arc{{c.x, my - R * 0.28f}, R * 0.3f, std::max(1.1f, R * 0.055f), 0.22f * pi, 0.56f * pi}, L.ink);
        for (float s : {-1.f, 1.f})
            cv.fill(Ellipse{{c.x + s * R * 0.62f, my - R * 0.1f}, R * 0.13f, R * 0.08f}, hex(0xff7a9a, 0.5f), 1.5f);
    } else {
        float rx = R * (0.26f + 0.02f * tier), mry = R * (0.2f + 0.008f * tier);
        // The rectangle starts at the ellipse's centre line and so keeps just the lower half,
        // giving a mouth with a flat upper lip from which the fangs hang.
        auto mouth = intersect(Ellipse{{c.x, my - mry * 0.1f}, rx, mry}, rrect(c.x - rx - 1, my - mry * 0.1f, c.x + rx + 1, my + mry, 0));
        cv.outlined(mouth, hex(0x4a0e1c), L.ink, 1.3f);
        cv.fill(intersect(Circle{{c.x, my + mry * 0.95f}, rx * 0.55f}, mouth), hex(0xe0506a));
        // No fangs in tier 1, two in tiers 2 and 3, four in tiers 4 and 5, six from tier 6.
        int teeth = tier == 1 ? 0 : tier < 4 ? 2 : tier < 6 ? 4 : 6;
        float top = my - mry * 0.1f;
        for (int i = 0; i < teeth; ++i) {
            // Two fangs stand at half the mouth's width. More are spread evenly from -0.72 to
            // 0.72: four stand at -0.72, -0.24, 0.24 and 0.72. teeth is at least 4 in that branch,
            // so the division is sound.
            float t = teeth == 2 ? (i == 0 ? -0.5f : 0.5f) : -0.72f + 1.44f * i / (teeth - 1);
            float tx = c.x + t * rx, tw = rx * (teeth == 2 ? 0.2f : 0.14f);
            // Fangs near the middle are longer, following the curve of the mouth: at t = 0.24 a
            // fang is 0.69 of mry long, at t = 0.72 only 0.57.
            float th = mry * (0.75f - 0.25f * std::fabs(t));
            // A fang starts one pixel above the lip and is cut to the slightly grown mouth, so its
            // root meets the lip line without a gap and its tip cannot hang out below.
            cv.fill(intersect(Polygon{{{tx - tw, top - 1}, {tx + tw, top - 1}, {tx, top + th}}}, grow(mouth, 0.5f)),
                    hex(0xfffaf0));
        }
    }

    // The crown goes last so that it lies over the head and the horn roots. It has step + 3
    // spikes: seven at level 40, three again at level 41 and six at level 49.
    if (k >= 40) crown(cv, {c.x, c.y - ry * 0.78f}, R * 1.05f, R * 0.62f, step + 3, std::max(1.8f, ow * 0.75f));
    return cv;
}

// A gold monster carrying a coin: the look of a monster that pays on every hit.
Canvas money_monster(Out& out) {
    Canvas cv(96, 96);
    float R = 33, ry = 28;
    Vec c{48, 52};
    Color gold = hex(0xffc82e), ink = hex(0x4a2c00);
    Ellipse body{c, R, ry};
    Ellipse footL{c + Vec{-15, 23}, 11, 7}, footR{c + Vec{15, 23}, 11, 7};
    auto whole = unite(body, unite(footL, footR));
    cv.fill(Ellipse{{48, c.y + ry}, R, 7}, Color{0, 0, 0, 0.35f}, 3.f);
    // The pale halo reaches 6 pixels out and the ink 3, so a light band stays visible around the
    // dark rim.
    cv.fill(grow(whole, 6), hex(0xfff0a0, 0.45f), 5.f);
    cv.fill(grow(whole, 3), ink);
    cv.fill(footL, darker(gold, 0.2f));
    cv.fill(footR, darker(gold, 0.2f));
    cv.fill(body, ball(gold, c, R, 0.5f, 0.35f));
    cv.fill(RoundRect{c + Vec{-14, -16}, {9, 4}, 4, -0.55f}, Color{1, 1, 1, 0.6f}, 1.5f);
    eye(cv, {c.x - 12, c.y - 10}, 7, {0.2f, 0.2f}, ink, 1.4f);
    eye(cv, {c.x + 12, c.y - 10}, 7, {-0.2f, 0.2f}, ink, 1.4f);
    cv.fill(Arc{{c.x, c.y - 4}, 8, 1.5f, 0.2f * pi, 0.6f * pi}, ink);
    // The coin is drawn after the body and the face, as if held in front of the belly.
    coin(cv, out, {c.x, c.y + 14}, 11, 2.f);
    sparkle(cv, {14, 20}, 7, hex(0xffffff));
    sparkle(cv, {82, 28}, 5, hex(0xfff4b0));
    sparkle(cv, {84, 70}, 4, hex(0xffffff));
    return cv;
}

// A dark purple thief with a mask and a money bag: the look of a monster that robs on every hit.
Canvas demoney_monster(Out& out) {
    Canvas cv(96, 96);
    float R = 31, ry = 27;
    // The body is left of the canvas centre to make room for the bag, which reaches x = 87 before
    // its outline.
    Vec c{42, 52};
    Color body_c = hex(0x5a347a), ink = hex(0x12061c);
    Ellipse body{c, R, ry};
    Ellipse footL{c + Vec{-14, 22}, 10, 7}, footR{c + Vec{14, 22}, 10, 7};
    auto whole = unite(body, unite(footL, footR));
    // One ground shadow serves thief and bag together: it spans x 9 to 91, while the body covers
    // 11 to 73 and the bag 57 to 87.
    cv.fill(Ellipse{{50, c.y + ry}, R + 10, 7}, Color{0, 0, 0, 0.35f}, 3.f);
    cv.fill(grow(whole, 5.5f), hex(0xd8b8ff, 0.45f), 4.f);
    cv.fill(grow(whole, 3), ink);
    cv.fill(footL, darker(body_c, 0.25f));
    cv.fill(footR, darker(body_c, 0.25f));
    cv.fill(body, ball(body_c, c, R, 0.35f, 0.4f));
    cv.fill(RoundRect{c + Vec{-13, -16}, {8, 3.5f}, 3.5f, -0.55f}, Color{1, 1, 1, 0.35f}, 1.5f);
    // The mask: a band over the eyes, knotted at the back.
    float ey = c.y - 8;
    cv.fill(Polygon{{{c.x + R - 4, ey - 2}, {c.x + R + 9, ey - 9}, {c.x + R + 7, ey + 1}}}, hex(0x0c0c10));
    cv.fill(Polygon{{{c.x + R - 4, ey + 1}, {c.x + R + 8, ey + 9}, {c.x + R + 2, ey + 10}}}, hex(0x0c0c10));
    // The band is wider than the head and is cut to the slightly grown body, so it wraps the face
    // exactly. The knot's two tails were drawn before it, and the band covers their inner ends.
    cv.fill(intersect(RoundRect{{c.x, ey}, {R + 2, 8}, 6, 0}, grow(body, 0.5f)), hex(0x0c0c10));
    for (float s : {-1.f, 1.f}) {
        Vec e{c.x + s * 12, ey};
        cv.fill(Ellipse{e, 5.5f, 4.5f}, hex(0xffffff));
        // Both pupils are shifted to the right, toward the bag.
        cv.fill(Circle{e + Vec{2.5f, 0.5f}, 2.4f}, hex(0x101010));
    }
    cv.fill(Arc{{c.x + 4, c.y + 2}, 9, 1.6f, 0.15f * pi, 0.4f * pi}, ink);
    // The bag.
    Vec bc{72, 66};
    auto bag = unite(Circle{bc, 15}, Polygon{{bc + Vec{-6, -13}, bc + Vec{6, -13}, bc + Vec{9, -22}, bc + Vec{-9, -22}}});
    solid(cv, bag, ball(hex(0xc9a066), bc, 15), hex(0x3a2208), 2.4f);
    cv.fill(line({bc.x - 8, bc.y - 13}, {bc.x + 8, bc.y - 13}, 3), hex(0x7a4a1a));
    text(cv, out.fonts.get(18), "$", bc + Vec{0, 3}, hex(0x4a2a08), hex(0xf0d8a0, 0.6f), 1);
    return cv;
}

// ---------------------------------------------------------------- towers

const Vec kTC{55, 55};

// Tower pictures are 110 by 110 and most are built round kTC. They share an order: base shape with
// shadow and ink, then inner rim or texture, then emblem, then highlights.
Canvas tower_wood() {
    Canvas cv(110, 110);
    std::vector<Any> parts;
    parts.push_back(any(rrect(18, 30, 92, 102, 4)));
    // Battlements 13 wide at steps of 20.3, so the first starts at the wall's left edge, 18, and
    // the last ends at 91.9, level with the right edge at 92. They reach down to 34, below the
    // wall's top at 30, so the union has no gap.
    for (int i = 0; i < 4; ++i) parts.push_back(any(rrect(18 + i * 20.3f, 12, 31 + i * 20.3f, 34, 2.5f)));
    Any fort = unite_all(std::move(parts));
    Color brown = hex(0xa8703c);
    // A paint is a function from a point to a colour. This one divides the height into planks of
    // 11 pixels from y = 12, gives each row its own brightness, stretches the grain along x, and
    // darkens the top 1.4 pixels of a row as a seam.
    auto planks = [=](Vec p) {
        int row = static_cast<int>(std::floor((p.y - 12) / 11));
        float tint = 0.88f + 0.2f * hash01(row, 3, 7);
        float grain = fbm(p.x * 0.09f, p.y * 0.9f, 11, 3);
        Color c = darker(lighter(brown, 0.15f * (tint - 0.88f) * 5), 0.28f * grain);
        c = mix(c, darker(c, 0.35f), sat((p.x - 18) / 74.f) * 0.6f);  // light from the left
        float in_row = std::fmod(p.y - 12, 11.f);
        if (in_row < 1.4f) c = darker(c, 0.45f);
        return c;
    };
    solid(cv, fort, planks, hex(0x3a1f0a), 3.5f);
    // Nails, a window slit and a door.
    for (int r = 0; r < 6; ++r)
        for (float x : {23.f, 87.f}) cv.fill(Circle{{x, 41.f + r * 11}, 1.3f}, hex(0x2a1808));
    solid(cv, rrect(49, 44, 61, 62, 5), hex(0x24140a), hex(0x3a1f0a), 1.5f, false);
    // The circle's diameter matches the rectangle's width, and its centre lies on the rectangle's
    // top edge, so together they form a round arch.
    auto door = unite(Circle{{55, 84}, 11}, rrect(44, 84, 66, 102, 0));
    solid(cv, door, vgrad(hex(0x3a2210), hex(0x1a0e06), 73, 102), hex(0x3a1f0a), 2.f, false);
    cv.fill(line({55, 75}, {55, 101}, 1.5f), hex(0x6a4020));
    cv.fill(rrect(20, 14, 90, 18, 2), Color{1, 1, 1, 0.18f});
    return cv;
}

Canvas tower_stone() {
    Canvas cv(110, 110);
    Color grey = hex(0xa8adb5), ink = hex(0x1e2126);
    // Seen from above: a round wall whose rim is cut into merlons, around a sunken floor.
    Circle outer{kTC, 46};
    auto keep = shape(
        [=](Vec p) {
            float d = outer.dist(p);
            for (int i = 0; i < 8; ++i) {
                float a = i * pi / 4 - pi / 2 + pi / 8;
                // Distances are negative inside a shape, so taking the maximum with a negated
                // distance cuts that shape out. The eight notches are offset by half a step, which
                // leaves a merlon at the very top, and each is turned to follow the rim: 11 wide
                // and reaching from 46 in to 38.5.
                d = std::max(d, -RoundRect{kTC + polar(a, 46), {5.5f, 7.5f}, 2.f, a + pi / 2}.dist(p));
            }
            return d;
        },
        outer.box());
    cv.shadow(grow(keep, 3), {1.5f, 3.f}, 4.f, {0, 0, 0, 0.32f});
    cv.fill(grow(keep, 3), ink);
    cv.fill(keep, [=](Vec p) {
        Vec q = p - kTC;
        float r = len(q), a = std::atan2(q.y, q.x) + pi / 2;
        // The angle is turned into a position around the ring, with 8 units per turn. Doubled
        // below, it makes 16 bricks per course.
        float seg = a / (2 * pi) * 8;
        int row = static_cast<int>(r / 6.5f);
        // Every other course is shifted by half a brick, so the upright joints don't line up. The
        // + 20 in the next step merely keeps brick numbers positive, as seg can go down to -2.
        float shift = row % 2 ? 0.5f : 0.f;
        int brick = static_cast<int>(std::floor(seg * 2 + shift + 20));
        Color c = mix(darker(grey, 0.12f), lighter(grey, 0.12f), hash01(brick, row, 5));
        // The dot product with a unit vector toward the bottom right, scaled to 0..1 over the
        // keep's radius of 46, gives the amount of shade: nothing at the top left rim, the full
        // 0.3 darkening at the bottom right.
        c = mix(c, darker(c, 0.3f), sat(dot(q, Vec{0.6f, 0.8f}) / 46 * 0.5f + 0.5f));  // lit from the top left
        // Mortar lies along the first 1.1 pixels of a course, and where the shifted position is
        // within 0.05 of a whole number, the boundary between two bricks.
        if (std::fmod(r, 6.5f) < 1.1f || std::fabs(seg * 2 + shift - std::round(seg * 2 + shift)) < 0.05f) c = darker(c, 0.38f);
        return c;
    });
    Circle floor{kTC, 27};
    cv.fill(grow(floor, 2.5f), ink);
    cv.fill(floor, [=](Vec p) {
        Vec q = p - kTC;
        // The offsets of 10 tiles here and 90 pixels below are the same distance. They keep values
        // positive left of and above the centre, where fmod would otherwise return negatives and
        // darken whole tiles.
        int tx = static_cast<int>(std::floor(q.x / 9 + 10)), ty = static_cast<int>(std::floor(q.y / 9 + 10));
        Color c = mix(hex(0x857d70), hex(0x9d9586), hash01(tx, ty, 9));
        if (std::fmod(q.x + 90, 9.f) < 1 || std::fmod(q.y + 90, 9.f) < 1) c = darker(c, 0.3f);
        return c;
    });
    // The wall's shadow falls on the floor from the top left.
    cv.fill(intersect(floor, cut(Circle{kTC, 30}, Circle{kTC + Vec{4, 5}, 27})), hex(0x000000, 0.35f), 3.f);
    // A banner on a pole in the middle of the keep.
    cv.fill(Ellipse{kTC + Vec{3, 4}, 8, 4}, hex(0x000000, 0.3f), 2.f);
    cv.outlined(Polygon{{{57, 20}, {80, 27}, {57, 35}}}, vgrad(hex(0xff5a4a), hex(0xc01e1e), 20, 35), ink, 2.f);
    cv.fill(line({56, 57}, {56, 18}, 5.5f), ink);
    cv.fill(line({56, 57}, {56, 18}, 2.5f), hex(0xd8c8a0));
    cv.outlined(Circle{{56, 18}, 2.5f}, hex(0xffd24a), ink, 1.5f);
    return cv;
}

Canvas tower_snow() {
    Canvas cv(110, 110);
    solid(cv, grow(regular(kTC, 46, 6, -pi / 2), 2), lgrad({30, 10}, hex(0xeefaff), {80, 104}, hex(0x86c8ec)),
          hex(0x1c5a88), 3.5f);
    cv.fill(shell(regular(kTC, 40, 6, -pi / 2), 2), hex(0xffffff, 0.55f));
    // One merged shape serves both for the grown blue backing and for the white fill, so the rim
    // follows the branches without lines at their joints.
    Any flake = snowflake(kTC, 33, 5.5f);
    cv.fill(grow(flake, 2.2f), hex(0x2a73aa));
    cv.fill(flake, vgrad(hex(0xffffff), hex(0xd6f0ff), 20, 90));
    cv.fill(Circle{kTC + Vec{-2, -2}, 3}, hex(0xffffff));
    return cv;
}

Canvas tower_water() {
    Canvas cv(110, 110);
    Vec c{55, 68};
    Any drop = droplet(c, 34, 6);
    // ball() returns a paint, which is called at p and then tinted with deeper blue. The tint
    // starts at y = 40 and is weak: at the drop's bottom, y = 102, it reaches about 0.23.
    solid(cv, drop, [=](Vec p) { return mix(ball(hex(0x3a9cff), c, 34)(p), hex(0x1850b8), sat((p.y - 40) / 80.f) * 0.3f); },
          hex(0x0a2a66), 3.5f);
    cv.fill(Arc{c, 24, 3.5f, 0.95f * pi, 0.5f * pi}, Color{1, 1, 1, 0.75f}, 1.5f);
    cv.fill(Circle{{44, 40}, 4}, Color{1, 1, 1, 0.85f});
    cv.fill(Ellipse{{60, 84}, 14, 4}, Color{1, 1, 1, 0.22f}, 2.f);
    cv.fill(Arc{{55, 76}, 16, 1.6f, 0.15f * pi, 0.7f * pi}, hex(0xbfe6ff, 0.6f));
    return cv;
}

Canvas tower_fire() {
    Canvas cv(110, 110);
    Polygon tri{{{55, 10}, {101, 98}, {9, 98}}};
    solid(cv, grow(tri, 3), vgrad(hex(0xf0562a), hex(0xa81e12), 8, 100), hex(0x420804), 3.5f);
    cv.fill(shell(grow(Polygon{{{55, 26}, {89, 91}, {21, 91}}}, 1), 2), hex(0xffb070, 0.5f));
    // The outer flame is drawn first and the hotter inner one on top. The inner one's base ends at
    // y = 90, a little above the outer's 93, so an orange edge stays visible all round.
    Any outer = flame({55, 76}, 17, 30, 3);
    cv.fill(grow(outer, 2), hex(0x6a1004));
    cv.fill(outer, vgrad(hex(0xffd23a), hex(0xff7a14), 30, 92));
    Any inner = flame({55, 80}, 10, 52, 2);
    cv.fill(inner, vgrad(hex(0xfffbe0), hex(0xffd84a), 52, 90));
    return cv;
}

Canvas tower_laser() {
    Canvas cv(110, 110);
    solid(cv, grow(Polygon{{{55, 9}, {100, 55}, {55, 101}, {10, 55}}}, 2.5f),
          lgrad({30, 20}, hex(0xff68d8), {80, 95}, hex(0x8a0c78)), hex(0x32042c), 3.5f);
    cv.fill(shell(Polygon{{{55, 20}, {90, 55}, {55, 90}, {20, 55}}}, 2), hex(0xffb8f0, 0.55f));
    for (Vec d : {Vec{0, -1}, Vec{1, 0}, Vec{0, 1}, Vec{-1, 0}})
        cv.outlined(Circle{kTC + d * 37, 3}, hex(0x8ff8ff), hex(0x32042c), 1.2f);
    Circle lens{kTC, 21};
    cv.fill(grow(lens, 5), hex(0x20202a));
    cv.fill(grow(lens, 3), vgrad(hex(0xd0d6e0), hex(0x6a7080), 30, 80));
    // Squaring t keeps the middle of the lens pale and puts the dark blue near the rim: half way
    // out the mix is only a quarter. The centre and the radius 21 repeat those of lens and must
    // change with it.
    cv.fill(lens, [](Vec p) {
        float t = sat(len(p - Vec{55, 55}) / 21);
        return mix(hex(0xe0ffff), hex(0x0e88b0), t * t);
    });
    cv.fill(Circle{kTC, 8}, hex(0xffffff, 0.9f), 3.f);
    cv.fill(RoundRect{{47, 46}, {7, 3}, 3, -0.7f}, Color{1, 1, 1, 0.8f}, 1.2f);
    return cv;
}

Canvas tower_bomb() {
    Canvas cv(110, 110);
    Vec c{50, 63};
    Circle b{c, 37};
    cv.fill(grow(b, 6), hex(0xffffff, 0.16f), 3.f);
    solid(cv, b, ball(hex(0x2c2c36), c, 37, 0.35f, 0.5f), hex(0x050507), 3.5f);
    cv.fill(RoundRect{c + Vec{-13, -16}, {11, 5}, 5, -0.65f}, Color{1, 1, 1, 0.5f}, 1.5f);
    cv.fill(Circle{c + Vec{-22, -4}, 2.5f}, Color{1, 1, 1, 0.45f});
    // The cap sits on the line from the bomb's centre at -0.8 radians, up and to the right, and is
    // turned so its longer side lies across that line. It reaches from 30 to 42 out, and the fuse
    // starts at 42, right at its outer end.
    RoundRect cap{c + polar(-0.8f, 36), {8, 6}, 2, -0.8f + pi / 2};
    solid(cv, cap, vgrad(hex(0xb8bcc4), hex(0x5a5e66), 22, 40), hex(0x050507), 2.5f, false);
    Path fuse{{c + polar(-0.8f, 42), {82, 18}, {88, 14}, {92, 16}}, 2.6f};
    cv.fill(grow(fuse, 1.6f), hex(0x2a0404));
    cv.fill(fuse, hex(0xe0302a));
    Vec sp{93, 15};
    cv.fill(Circle{sp, 12}, hex(0xffc040, 0.4f), 6.f);
    cv.fill(star(sp, 11, 4, 8), hex(0xffb020));
    cv.fill(star(sp, 7, 2.5f, 8, 0.2f), hex(0xfff6c0));
    return cv;
}

Canvas tower_lightning() {
    Canvas cv(110, 110);
    Vec c{55, 58};
    solid(cv, grow(regular(c, 47, 5), 3), lgrad({30, 10}, hex(0xffe868), {80, 100}, hex(0xf09a10)), hex(0x5a3600),
          3.5f);
    cv.fill(shell(regular(c, 38, 5), 2), hex(0xfff6c0, 0.6f));
    Polygon bolt{{{61, 12}, {34, 60}, {52, 60}, {43, 100}, {77, 48}, {59, 48}, {73, 12}}};
    cv.fill(grow(bolt, 3), hex(0x4a2a00));
    cv.fill(bolt, vgrad(hex(0xffffff), hex(0xfff0a0), 12, 100));
    return cv;
}

Canvas tower_random() {
    Canvas cv(110, 110);
    float ang = -0.22f;
    RoundRect die{kTC, {38, 38}, 13, ang};
    auto rainbow = [](Vec p) {
        Color c = hsv((p.x + p.y) * 2.3f - 40, 0.62f, 1.f);
        return mix(c, darker(c, 0.3f), sat((p.y - 20) / 90.f) * 0.6f);
    };
    solid(cv, die, rainbow, hex(0x2a1a3a), 3.5f);
    cv.fill(shell(RoundRect{kTC, {31, 31}, 9, ang}, 2), hex(0xffffff, 0.5f));
    for (Vec q : {Vec{-18, -18}, Vec{18, -18}, Vec{0, 0}, Vec{-18, 18}, Vec{18, 18}}) {
        // The pips are laid out upright and turned by the die's own angle, so changing ang moves
        // die, inner rim and pips together.
        Vec p = kTC + rotate(q, ang);
        cv.outlined(Circle{p, 6.5f}, ball(hex(0xffffff), p, 6.5f, 0.2f, 0.2f), hex(0x2a1a3a), 2.f);
    }
    return cv;
}

Canvas tower_half() {
    Canvas cv(110, 110);
    Circle disc{kTC, 44};
    solid(cv, disc, hex(0x888890), hex(0x121214), 3.f);
    // n has length 1, so the dot products below are true distances in pixels from the diagonal.
    Vec n = Vec{1, 1} * (1 / std::sqrt(2.f));  // splits top-left from bottom-right
    Circle face{kTC, 39};
    // A half plane as a shape: the dot product is negative, meaning inside, toward the top left,
    // so this fills the dark half. The negated one beside it fills the light half. A half plane
    // has no bounds of its own, so the face's box is passed.
    cv.fill(intersect(face, shape([=](Vec p) { return dot(p - kTC, n); }, face.box())), hex(0x17171c));
    cv.fill(intersect(face, shape([=](Vec p) { return -dot(p - kTC, n); }, face.box())), hex(0xf6f6f2));
    cv.fill(line(kTC + Vec{-29, 29}, kTC + Vec{29, -29}, 2), hex(0x888890));
    cv.fill(Circle{kTC + Vec{-15, -15}, 7}, hex(0xf6f6f2));
    cv.fill(Circle{kTC + Vec{15, 15}, 7}, hex(0x17171c));
    cv.fill(RoundRect{kTC + Vec{-16, -27}, {10, 4}, 4, -0.5f}, Color{1, 1, 1, 0.25f}, 1.5f);
    return cv;
}

// A stack of coins seen slightly from above, bottom coin at base.
void coin_stack(Canvas& cv, Vec base, int n, float rx, float ry, float th) {
    Color gold = hex(0xf7c53a), edge = hex(0xc8860e), ink = hex(0x4a2c00);
    // Coins are drawn from the bottom up, so a higher one covers the top of the one below. With
    // base.y = 98, th = 8 and six coins, the uppermost face is centred at y = 50.
    for (int j = 0; j < n; ++j) {
        float y = base.y - j * th;
        Ellipse top{{base.x, y - th}, rx, ry};
        auto side = unite(Ellipse{{base.x, y}, rx, ry}, rrect(base.x - rx, y - th, base.x + rx, y, 0));
        // Just the bottom coin casts a shadow; otherwise the upper coins would darken the ones
        // already drawn.
        if (j == 0) cv.shadow(grow(side, 2), {1.5f, 3}, 4, {0, 0, 0, 0.3f});
        cv.fill(grow(unite(side, top), 2.2f), ink);
        cv.fill(side, lgrad({base.x - rx, y}, lighter(edge, 0.2f), {base.x + rx, y}, darker(edge, 0.25f)));
        cv.fill(top, lgrad({base.x - rx, y - th - ry}, lighter(gold, 0.35f), {base.x + rx, y - th + ry}, gold));
        cv.fill(shell(Ellipse{{base.x, y - th}, rx * 0.7f, ry * 0.62f}, 1.3f), hex(0xc8860e, 0.8f));
    }
}

Canvas tower_money(Out& out) {
    Canvas cv(110, 110);
    coin_stack(cv, {32, 98}, 6, 22, 8, 8);
    coin_stack(cv, {78, 100}, 3, 22, 8, 8);
    // Drawn after both stacks, so the large coin stands in front of them.
    coin(cv, out, {62, 58}, 27, 3.f);
    sparkle(cv, {20, 22}, 8, hex(0xffffff));
    sparkle(cv, {94, 32}, 6, hex(0xfff4b0));
    return cv;
}

Canvas tower_locked() {
    Canvas cv(110, 110);
    // The plate is translucent, so whatever it is drawn over still shows through, darkened.
    cv.fill(rrect(3, 3, 107, 107, 16), hex(0x0c0e14, 0.62f));
    cv.fill(shell(rrect(4, 4, 106, 106, 15), 2), hex(0xffffff, 0.15f));
    padlock(cv, {55, 52}, 58, hex(0xd0a23a), hex(0x15120a), 2.5f);
    return cv;
}

// ---------------------------------------------------------------- shots

Canvas shot_wood() {
    Canvas cv(24, 24);
    Vec c{12, 12};
    // Shots are 24 pixels high, and the ones using solid() directly pass drop = false. The radius
    // of 8.5 plus 1.8 of ink makes 10.3, which fits the 12 from centre to edge.
    solid(cv, Circle{c, 8.5f}, hex(0x8a5428), hex(0x2a1606), 1.8f, false);
    cv.fill(Circle{c, 6.5f}, hex(0xe0b070));
    cv.fill(shell(Circle{c, 4.2f}, 1), hex(0xa8703c));
    cv.fill(shell(Circle{c, 2}, 1), hex(0xa8703c));
    return cv;
}

Canvas shot_stone() {
    Canvas cv(24, 24);
    Vec c{12, 12.5f};
    Polygon peb{{{4, 10}, {9, 4}, {17, 5}, {20, 11}, {18, 18}, {11, 20}, {5, 17}}};
    solid(cv, grow(peb, 1.2f), ball(hex(0x9aa0a8), c, 9), hex(0x1e2024), 1.8f, false);
    cv.fill(Circle{{9, 9}, 2}, Color{1, 1, 1, 0.5f}, 1.5f);
    return cv;
}

Canvas shot_snow() {
    Canvas cv(24, 24);
    Any f = snowflake({12, 12}, 10, 2.4f);
    cv.fill(grow(f, 1.3f), hex(0x2a73aa));
    cv.fill(f, hex(0xffffff));
    return cv;
}

Canvas shot_water() {
    Canvas cv(24, 24);
    Vec c{12, 14.5f};
    solid(cv, droplet(c, 7, 2.5f), ball(hex(0x3a9cff), c, 7), hex(0x0a2a66), 1.6f, false);
    cv.fill(Circle{{9.5f, 13}, 1.8f}, Color{1, 1, 1, 0.85f});
    return cv;
}

Canvas shot_fire() {
    Canvas cv(24, 24);
    Vec c{12, 14};
    cv.fill(Circle{c, 10}, hex(0xff5a10, 0.5f), 4.f);
    Any f = flame(c, 6.5f, 2, 1);
    cv.fill(grow(f, 1.3f), hex(0x7a1004));
    cv.fill(f, vgrad(hex(0xffd23a), hex(0xff5a14), 2, 21));
    cv.fill(Circle{c + Vec{0, 1.5f}, 3.2f}, hex(0xfff6c8), 1.5f);
    return cv;
}

Canvas shot_bomb() {
    Canvas cv(24, 24);
    Vec c{11, 13};
    solid(cv, Circle{c, 7.5f}, ball(hex(0x30303a), c, 7.5f, 0.4f), hex(0x050507), 1.5f, false);
    cv.fill(line({15.5f, 7.5f}, {19, 4}, 2), hex(0xe0302a));
    cv.fill(star({19.5f, 4}, 4.5f, 1.6f, 6), hex(0xffd040));
    cv.fill(Circle{{8.5f, 10}, 1.6f}, Color{1, 1, 1, 0.6f});
    return cv;
}

Canvas shot_random() {
    Canvas cv(24, 24);
    Polygon s = star({12, 12.5f}, 10.5f, 4.6f, 5);
    cv.outlined(grow(s, 0.5f), [](Vec p) { return hsv(p.x * 15 + p.y * 8, 0.7f, 1.f); }, hex(0x2a1a3a), 1.5f);
    return cv;
}

Canvas shot_half() {
    Canvas cv(24, 24);
    Vec c{12, 12};
    Circle d{c, 8.5f};
    cv.fill(grow(d, 1.6f), hex(0x77777f));
    Vec n = Vec{1, 1} * (1 / std::sqrt(2.f));
    // The same two half planes as in tower_half(), here measured from the shot's own centre and
    // with the same sides dark and light.
    cv.fill(intersect(d, shape([=](Vec p) { return dot(p - c, n); }, d.box())), hex(0x17171c));
    cv.fill(intersect(d, shape([=](Vec p) { return -dot(p - c, n); }, d.box())), hex(0xf6f6f2));
    return cv;
}

Canvas shot_money(Out& out) {
    Canvas cv(24, 24);
    coin(cv, out, {12, 12}, 9.5f, 1.5f);
    return cv;
}

// The laser beam lies along a horizontal road piece, so it runs edge to edge.
Canvas shot_laser() {
    Canvas cv(200, 24);
    cv.wash([](Vec p) {
        float d = std::fabs(p.y - 12);
        // The ripple has a period of 25 pixels, and 200 is exactly 8 periods, so the right end
        // continues into the left when beams are laid end to end.
        float wave = 0.8f + 0.2f * std::sin(p.x * 2 * pi / 25);
        // The edges are given in reverse, so the value rises toward the beam's axis: full within
        // 4.5 pixels of it and zero beyond 6.
        float beam = smooth(6.f, 4.5f, d);               // solid magenta body
        float glow = 0.7f * wave * smooth(12.f, 4.5f, d);  // soft halo
        Color c = mix(hex(0xd01ab8), hex(0xff66ea), smooth(5.f, 3.f, d));
        c = mix(c, hex(0xffffff), smooth(2.6f, 1.2f, d));
        // Squaring the halo makes it fall off faster. It peaks at 0.7, so squared it stays at or
        // below 0.49, and max() lets the solid body win near the axis.
        return alpha(c, std::max(beam, glow * glow));
    });
    return cv;
}

// A lightning strike: a white-hot centre with jagged, forking bolts.
Canvas shot_lightning() {
    Canvas cv(90, 90);
    Vec c{45, 45};
    cv.fill(Circle{c, 42}, [=](Vec p) {
        float t = len(p - c) / 42;
        // The square root makes the flash fade quickly near the middle: at a quarter of the radius
        // it is already half way to transparent.
        return mix(hex(0xffffff, 0.9f), hex(0xffe040, 0.0f), std::sqrt(t));
    }, 2.f);
    std::vector<Any> bolts;
    for (int i = 0; i < 8; ++i) {
        float a = i * 2 * pi / 8 + 0.2f * hash01(i, 0, 4);
        Path p{{c}, 2.2f};
        float r = 0;
        float reach = 28 + 12 * hash01(i, 5, 4);
        // A bolt grows in steps of 6 to 10 pixels until it passes its reach of 28 to 40, so r
        // rises on each turn and the loop ends after at most seven.
        for (int seg = 0; r < reach; ++seg) {
            r += 6 + 4 * hash01(i, seg, 3);
            float jitter = (hash01(i, seg, 9) - 0.5f) * 0.6f;
            // The last step may overshoot the reach, so the radius is held at 41, which keeps the
            // points inside the 90 pixel canvas around the centre at 45.
            p.pts.push_back(c + polar(a + jitter, std::min(r, 41.f)));
            // The fork leaves from the bolt's second point. A reach of at least 28 takes at least
            // three steps, so every bolt gets one.
            if (seg == 1) {
                Vec from = p.pts.back();
                bolts.push_back(any(Path{{from, from + polar(a + 0.7f, 9), from + polar(a + 0.45f, 15)}, 1.3f}));
            }
        }
        bolts.push_back(any(p));
    }
    Any all = unite_all(std::move(bolts));
    cv.fill(grow(all, 3.5f), hex(0xffb814, 0.8f), 2.5f);
    cv.fill(all, hex(0xfffdf0));
    // The soft white core goes on last and hides the spot where all eight bolts meet.
    cv.fill(Circle{c, 12}, hex(0xffffff), 5.f);
    return cv;
}

// ---------------------------------------------------------------- places

// A flagstone platform; dim greys it out for places that are never for sale.
void platform(Canvas& cv, float dim) {
    Color stone = darker(hex(0xbdb6a8), dim);
    RoundRect base = rrect(8, 10, 112, 114, 16);
    // The base ends at y = 114 and the top face at 106, so an 8 pixel strip of darker stone shows
    // below as the slab's front edge.
    solid(cv, base, darker(stone, 0.35f), hex(0x24201a), 3.f);
    RoundRect top = rrect(8, 6, 112, 106, 16);
    cv.fill(top, [=](Vec p) {
        // The top face is 104 by 100, so this gives two by two flagstones. The seams drawn at x =
        // 60 and y = 56 lie on the same borders (8 + 52 and 6 + 50) and must move with them.
        int tx = static_cast<int>((p.x - 8) / 52), ty = static_cast<int>((p.y - 6) / 50);
        float tint = 0.9f + 0.2f * hash01(tx, ty, 21);
        Color c = mix(darker(stone, 0.1f), lighter(stone, 0.1f), tint - 0.9f);
        c = darker(c, 0.18f * fbm(p.x * 0.12f, p.y * 0.12f, 4, 3));
        float sx = std::fabs(p.x - 60), sy = std::fabs(p.y - 56);
        if (sx < 1.3f || sy < 1.3f) c = darker(c, 0.35f);
        return c;
    });
    cv.fill(shell(grow(top, -4), 2.5f), vgrad(hex(0xffffff, 0.4f), hex(0xffffff, 0.05f), 6, 106));
}

Canvas place_rock() {
    Canvas cv(120, 120);
    Vec c{60, 64};
    Polygon rock;
    for (int i = 0; i < 11; ++i) {
        float a = i * 2 * pi / 11;
        // Corner distances vary from 42 to 50. At the widest, 60 + 50 * 1.05 plus 4 of growth and
        // 3 of ink comes to 119.5, just inside the canvas.
        float r = 42 + 8 * hash01(i, 0, 13);
        rock.pts.push_back(c + Vec{std::cos(a) * r * 1.05f, std::sin(a) * r * 0.9f});
    }
    auto boulder = grow(rock, 4);
    cv.fill(Ellipse{{62, 104}, 50, 10}, Color{0, 0, 0, 0.35f}, 4.f);
    cv.outlined(boulder, [=](Vec p) {
        Color b = ball(hex(0x9a9286), c + Vec{0, -4}, 48, 0.4f, 0.45f)(p);
        return darker(b, 0.22f * fbm(p.x * 0.1f, p.y * 0.1f, 8, 4));
    }, hex(0x221e18), 3.f);
    Path crack{{{44, 36}, {52, 50}, {46, 62}, {54, 74}}, 1.3f};
    cv.fill(crack, hex(0x3a342c, 0.9f));
    cv.fill(Path{{{78, 42}, {72, 54}}, 1.1f}, hex(0x3a342c, 0.8f));
    // The moss is cut to the boulder, so it follows the uneven top edge.
    cv.fill(intersect(Ellipse{{48, 26}, 22, 9}, boulder), hex(0x6aa040, 0.85f), 2.f);
    cv.fill(RoundRect{{44, 34}, {10, 4}, 4, -0.3f}, Color{1, 1, 1, 0.3f}, 2.f);
    padlock(cv, {84, 78}, 28, hex(0xe8b83a), hex(0x2a1a00), 1.8f);
    return cv;
}

Canvas place_unrock() {
    Canvas cv(120, 120);
    platform(cv, 0);
    return cv;
}

Canvas place_cancel() {
    Canvas cv(120, 120);
    platform(cv, 0.3f);
    auto x = unite(line({36, 32}, {84, 80}, 12), line({84, 32}, {36, 80}, 12));
    cv.fill(grow(x, 3), hex(0x3a0606));
    cv.fill(x, vgrad(hex(0xff6a5a), hex(0xc81e1e), 30, 82));
    return cv;
}

Canvas place_open() {
    Canvas cv(120, 120);
    RoundRect pad = rrect(8, 8, 112, 112, 18);
    solid(cv, pad, [](Vec p) {
        float n = fbm(p.x * 0.08f, p.y * 0.08f, 31, 4);
        Color c = mix(hex(0x5a9438), hex(0x82bc50), n);
        return mix(c, darker(c, 0.25f), sat((p.y - 8) / 104.f));
    }, hex(0x1e3a10), 2.5f);
    // A dashed ink inside the rim: straight dashes along the sides, one arc per corner.
    Color dash = hex(0xffffff, 0.85f);
    float x0 = 17, x1 = 103, r = 12, w = 4;
    // With these values t takes 33, 47, 61 and 75, giving four dashes of 8 per side; the next, at
    // 89, would run into the corner. The pad is square, so the same t serves as x for the top and
    // bottom and as y for the sides.
    for (float t = x0 + r + 4; t + 8 <= x1 - r - 2; t += 14) {
        cv.fill(line({t, x0}, {t + 8, x0}, w), dash);
        cv.fill(line({t, x1}, {t + 8, x1}, w), dash);
        cv.fill(line({x0, t}, {x0, t + 8}, w), dash);
        cv.fill(line({x1, t}, {x1, t + 8}, w), dash);
    }
    for (int i = 0; i < 4; ++i) {
        // The corners go clockwise from the top left: i = 0 and 3 are on the left, 0 and 1 at the
        // top.
        Vec cc{i % 3 == 0 ? x0 + r : x1 - r, i < 2 ? x0 + r : x1 - r};
        // The start angle is where that corner's quarter circle begins. The arc drops 0.25 radians
        // at each end, which leaves gaps to the straight dashes.
        float a0 = i == 0 ? pi : i == 1 ? 1.5f * pi : i == 2 ? 0 : 0.5f * pi;
        cv.fill(Arc{cc, r, w / 2, a0 + 0.25f, pi / 2 - 0.5f}, dash);
    }
    cv.fill(line({60, 48}, {60, 72}, 6), hex(0xffffff, 0.7f));
    cv.fill(line({48, 60}, {72, 60}, 6), hex(0xffffff, 0.7f));
    return cv;
}

// ---------------------------------------------------------------- road

Color dirt_at(Vec p, int period_cells) {
    // A noise cell is 12.5 pixels, so callers passing 8 cells get a pattern that repeats after
    // exactly 100 pixels, the size of a road tile. Changing one of the three numbers alone would
    // break the seam.
    float n = fbm(p.x / 12.5f, p.y / 12.5f, 77, 4, period_cells);
    float speck = hash01(static_cast<int>(p.x), static_cast<int>(p.y), 5);
    Color c = mix(hex(0xa07a50), hex(0xbb9462), n);
    if (speck > 0.985f) c = darker(c, 0.12f);
    return c;
}

// A road piece running left to right. It tiles seamlessly along its length, and since its marks run
// along the road it still looks right when a piece is stretched to a long road.
Canvas road_h() {
    Canvas cv(100, 100);
    cv.wash([](Vec p) {
        Color c = dirt_at(p, 8);
        // Distance to the nearer long side. The edge shade, the border and the two ruts depend on
        // y alone, which is what lets the piece be stretched along x.
        float edge = std::min(p.y, 100 - p.y);
        c = darker(c, 0.35f * smooth(14, 2, edge));
        for (float ry : {36.f, 64.f}) c = darker(c, 0.06f * smooth(5, 0, std::fabs(p.y - ry)));
        if (edge < 3.5f) c = mix(c, hex(0x4a3418), smooth(3.5f, 1.5f, edge));
        return c;
    });
    return cv;
}

Canvas road_corner() {
    Canvas cv(100, 100);
    // Bare dirt without borders or ruts, so the corner has no direction and suits any turn.
    cv.wash([](Vec p) { return dirt_at(p, 8); });
    return cv;
}

// The start of the road: a portal in a cave mouth.
Canvas road_start() {
    Canvas cv(100, 100);
    cv.wash([](Vec p) { return dirt_at(p, 8); });
    Vec c{50, 52};
    Polygon rock;
    for (int i = 0; i < 12; ++i) {
        float a = i * 2 * pi / 12;
        float r = 44 + 4 * hash01(i, 0, 17);
        rock.pts.push_back(c + Vec{std::cos(a) * r, std::sin(a) * r * 0.95f});
    }
    solid(cv, grow(rock, 2), ball(hex(0x7a7068), c, 46, 0.35f, 0.5f), hex(0x16120e), 2.5f);
    Ellipse hole{c + Vec{0, 4}, 30, 32};
    cv.fill(grow(hole, 2.5f), hex(0x16120e));
    cv.fill(hole, [=](Vec p) {
        Vec q = p - hole.c;
        // 31 is the mean of the hole's radii, 30 and 32, so r is close to 1 all along the rim and
        // the factor (1 - r) fades the swirl to dark there.
        float r = len(q) / 31, a = std::atan2(q.y, q.x);
        // Three arms, twisted by the r * 11 term. The arm count must be a whole number, or the
        // jump of atan2 from pi to -pi would show as a line to the left of the centre.
        float swirl = 0.5f + 0.5f * std::sin(a * 3 + r * 11);
        Color c = mix(hex(0x1a0630), hex(0x8a3ae0), swirl * (1 - r) * 0.9f);
        return mix(c, hex(0xe8b8ff), smooth(0.35f, 0, r));
    });
    cv.fill(shell(grow(hole, -2), 3), hex(0xc070ff, 0.55f), 2.5f);
    for (int i = 0; i < 5; ++i) sparkle(cv, c + polar(i * 1.3f, 12 + i * 3.5f) + Vec{0, 4}, 2.5f, hex(0xffffff, 0.9f));
    return cv;
}

// The end of the road: a castle gate.
Canvas road_end() {
    Canvas cv(100, 100);
    cv.wash([](Vec p) { return dirt_at(p, 8); });
    std::vector<Any> parts;
    parts.push_back(any(rrect(10, 26, 90, 96, 2)));
    // The battlements start at y = 14 and overlap the wall by 2 pixels, so the union is closed.
    for (int i = 0; i < 5; ++i) parts.push_back(any(rrect(10 + i * 17, 14, 20 + i * 17, 28, 1.5f)));
    Any wall = unite_all(std::move(parts));
    auto stones = [](Vec p) {
        int row = static_cast<int>((p.y - 14) / 9);
        // Odd courses are shifted by 8, half of a 16 pixel block, and the joints below use the
        // same shift so that they fall on the block borders.
        float off = row % 2 ? 8 : 0;
        int col = static_cast<int>((p.x + off) / 16);
        Color c = mix(hex(0x8c8c94), hex(0xb0b0b8), hash01(col, row, 51));
        float ry = std::fmod(p.y - 14, 9.f), rx = std::fmod(p.x + off, 16.f);
        if (ry < 1.2f || rx < 1.2f) c = darker(c, 0.4f);
        return c;
    };
    solid(cv, wall, stones, hex(0x1c1c22), 2.5f);
    auto gate = unite(Circle{{50, 58}, 19}, rrect(31, 58, 69, 96, 0));
    cv.fill(grow(gate, 3), hex(0x1c1c22));
    cv.fill(gate, vgrad(hex(0x6a4424), hex(0x3a2410), 39, 96));
    Color iron = hex(0x24242a);
    // The bars are drawn longer than needed and cut to the gate, which makes them end on the arch.
    for (float x : {38.f, 46.f, 54.f, 62.f}) cv.fill(intersect(line({x, 36}, {x, 96}, 2.2f), gate), iron);
    for (float y : {52.f, 66.f, 80.f}) cv.fill(intersect(line({30, y}, {70, y}, 2.2f), gate), iron);
    cv.fill(line({20, 14}, {20, 2}, 1.6f), hex(0x2a2a2a));
    cv.fill(Polygon{{{21, 2}, {33, 5}, {21, 9}}}, hex(0xe0302a));
    return cv;
}

// ---------------------------------------------------------------- UI

Canvas button(Color top, Color bottom, Color ink) {
    Canvas cv(400, 120);
    RoundRect base = rrect(6, 10, 394, 114, 34);
    RoundRect face = rrect(6, 4, 394, 104, 34);
    cv.shadow(base, {0, 3}, 6, {0, 0, 0, 0.35f});
    // The ink goes round base and face together. The base then shows 10 pixels below the face, 114
    // against 104, as the button's thickness.
    cv.fill(grow(unite(base, face), 3.5f), ink);
    cv.fill(base, darker(bottom, 0.35f));
    cv.fill(face, vgrad(top, bottom, 4, 104));
    cv.fill(rrect(22, 10, 378, 50, 22), vgrad({1, 1, 1, 0.38f}, {1, 1, 1, 0.06f}, 10, 50), 1.5f);
    cv.fill(shell(grow(face, -3), 2), vgrad({1, 1, 1, 0.35f}, {1, 1, 1, 0}, 4, 60));
    return cv;
}

Canvas panel() {
    Canvas cv(400, 400);
    RoundRect r = rrect(4, 4, 396, 396, 28);
    // The fill is slightly translucent, so a little of what lies behind the panel shows through.
    cv.fill(r, vgrad(hex(0x1c2433, 0.86f), hex(0x0e121a, 0.9f), 4, 396));
    cv.fill(shell(r, 3), hex(0x7a8aa4, 0.9f));
    cv.fill(shell(grow(r, -5), 1.5f), vgrad(hex(0xffffff, 0.2f), hex(0xffffff, 0.0f), 4, 200));
    return cv;
}

// A night sky over rolling hills, for the menus.
Canvas menu_background() {
    Canvas cv(540, 960);
    cv.wash([](Vec p) {
        float t = p.y / 960;
        // Two gradients meet at 55% of the height, y = 528, in the same colour, so the change is
        // smooth.
        Color c = t < 0.55f ? mix(hex(0x070a24), hex(0x1e2260), t / 0.55f) : mix(hex(0x1e2260), hex(0x6a3c78), (t - 0.55f) / 0.45f);
        return c;
    });
    for (int i = 0; i < 170; ++i) {
        // Stars are scattered down to y = 700, lower than the far ridge; the hills drawn later
        // cover those that fall behind them.
        float x = hash01(i, 0, 61) * 540, y = hash01(i, 1, 61) * 700;
        // The product of two values is mostly small, so large stars are rare.
        float r = 0.6f + 1.4f * hash01(i, 2, 61) * hash01(i, 3, 61);
        cv.fill(Circle{{x, y}, r}, hex(0xffffff, 0.5f + 0.5f * hash01(i, 4, 61)));
    }
    for (Vec s : {Vec{80, 120}, Vec{300, 70}, Vec{450, 380}, Vec{140, 460}}) sparkle(cv, s, 7, hex(0xfff8e0));
    Vec moon{410, 170};
    cv.fill(Circle{moon, 90}, hex(0xfff2c0, 0.12f), 60.f);
    cv.fill(Circle{moon, 48}, ball(hex(0xfff0c8), moon, 48, 0.3f, 0.15f));
    for (Vec k : {Vec{-14, -10}, Vec{16, 12}, Vec{-4, 22}, Vec{20, -18}})
        cv.fill(Circle{moon + k, 5 + std::fabs(k.x) * 0.15f}, hex(0xd8c8a0, 0.55f), 2.f);
    // Three hill ranges, nearer ones darker.
    struct Hill {
        // base is the ridge's mean height in pixels from the top, amp the main wave's height, f1
        // and f2 the two waves' frequencies in radians per pixel, and ph a phase that keeps the
        // ranges from running parallel.
        float base, amp, f1, f2, ph;
        Color col;
    };
    const std::array<Hill, 3> hills{Hill{650, 40, 0.011f, 0.027f, 0.f, hex(0x2c2a5a)},
                                    Hill{740, 46, 0.008f, 0.021f, 2.f, hex(0x1c1e40)},
                                    Hill{830, 36, 0.013f, 0.031f, 4.f, hex(0x10132a)}};
    // The ranges are listed from far to near and must be drawn that way, since each one fills
    // everything below its ridge down to the bottom.
    for (const Hill& h : hills) {
        // The second wave adds 40% of amp, so a ridge rises at most 1.4 amp above base. The box
        // given to shape() allows 1.5, so the crests are not cut off.
        auto top = [h](float x) { return h.base - h.amp * std::sin(x * h.f1 + h.ph) - h.amp * 0.4f * std::sin(x * h.f2 + h.ph * 1.7f); };
        cv.fill(shape([=](Vec p) { return top(p.x) - p.y; }, {0, h.base - h.amp * 1.5f, 540, 960}),
                vgrad(lighter(h.col, 0.08f), h.col, h.base - h.amp, 960));
        // Pine trees along the ridge.
        for (int i = 0; i < 9; ++i) {
            // The range's base serves as the hash seed, so each range gets its own spacing and
            // tree sizes. Adding 4 to y below sinks the trunks into the hill, so no gap shows on a
            // slope.
            float x = 20 + i * 62 + 30 * hash01(i, 7, static_cast<std::uint32_t>(h.base));
            float y = top(x) + 4;
            float s = 14 + 10 * hash01(i, 8, static_cast<std::uint32_t>(h.base));
            cv.fill(Polygon{{{x, y - s * 2.4f}, {x + s * 0.7f, y}, {x - s * 0.7f, y}}}, darker(h.col, 0.2f));
        }
    }
    // A small castle on the middle hill with lit windows.
    float cx = 150, cy = 705;
    Color castle = hex(0x141634);
    // The wall ends at y = 745, while the middle ridge lies at about 738 below x = 150, so the
    // castle's foot is sunk into the hill.
    cv.fill(rrect(cx - 40, cy - 50, cx + 40, cy + 40, 0), castle);
    for (int i = 0; i < 5; ++i) cv.fill(rrect(cx - 40 + i * 17.5f, cy - 60, cx - 30 + i * 17.5f, cy - 48, 0), castle);
    cv.fill(rrect(cx - 14, cy - 100, cx + 14, cy - 40, 0), castle);
    cv.fill(Polygon{{{cx - 18, cy - 100}, {cx, cy - 130}, {cx + 18, cy - 100}}}, castle);
    for (Vec w : {Vec{-22, -20}, Vec{22, -20}, Vec{0, -78}, Vec{0, -10}})
        cv.fill(rrect(cx + w.x - 3.5f, cy + w.y - 6, cx + w.x + 3.5f, cy + w.y + 6, 3), hex(0xffd86a));
    return cv;
}

// A grass field for the match screen: dark green-brown with subtle variation.
Canvas map_background() {
    Canvas cv(540, 960);
    cv.wash([](Vec p) {
        float n = fbm(p.x / 40, p.y / 40, 91, 5);
        float patch = fbm(p.x / 120, p.y / 120, 93, 3);
        Color c = mix(hex(0x34542a), hex(0x4a6e32), n);
        c = mix(c, hex(0x5a5430), smooth(0.55f, 0.75f, patch) * 0.6f);
        // The noise is stretched to twice the length along y, which gives fine upright streaks
        // like blades of grass.
        float fine = fbm(p.x / 3, p.y / 6, 96, 2);
        return mix(darker(c, 0.06f), lighter(c, 0.05f), fine);
    });
    for (int i = 0; i < 60; ++i) {
        Vec f{hash01(i, 0, 97) * 540, hash01(i, 1, 97) * 960};
        Color col = i % 3 == 0 ? hex(0xf0e8a0, 0.7f) : i % 3 == 1 ? hex(0xffffff, 0.55f) : hex(0xd8a0e0, 0.55f);
        cv.fill(Circle{f, 1.2f}, col);
    }
    return cv;
}

// Two arrows chasing each other round a circle.
Canvas auto_button(bool on) {
    Canvas cv(140, 140);
    Vec c{70, 70};
    Color disc = on ? hex(0x1e5a24) : hex(0x3a3c42), arrow = on ? hex(0x8cf060) : hex(0xa0a4ac);
    Color ink = hex(0x0a0c0e);
    solid(cv, Circle{c, 62}, vgrad(lighter(disc, 0.2f), darker(disc, 0.25f), 8, 132), ink, 3.f);
    cv.fill(shell(Circle{c, 57}, 2), hex(0xffffff, 0.25f));
    std::vector<Any> parts;
    for (int i = 0; i < 2; ++i) {
        // The two arcs start half a turn apart. Each spans 0.7 pi, which leaves 0.3 pi, or 54
        // degrees, for the arrowhead and a gap.
        float a0 = -pi * 0.95f + i * pi;
        parts.push_back(any(Arc{c, 33, 6, a0, pi * 0.7f}));
        float ae = a0 + pi * 0.7f + 0.05f;
        Vec tip = c + polar(ae + 0.35f, 33);
        // The head's base is centred on the arc's radius of 33, from 20 to 46, and its tip lies
        // 0.35 radians further round on that same radius, so it points along the circle.
        parts.push_back(any(grow(Polygon{{c + polar(ae, 20), c + polar(ae, 46), tip}}, 1.5f)));
    }
    Any arrows = unite_all(std::move(parts));
    cv.fill(grow(arrows, 3), ink);
    cv.fill(arrows, vgrad(lighter(arrow, 0.3f), arrow, 30, 110));
    return cv;
}

Canvas sound_button(bool on) {
    Canvas cv(140, 140);
    Vec c{70, 70};
    Color disc = on ? hex(0x1e4a8a) : hex(0x3a3c42), ink = hex(0x0a0c0e);
    solid(cv, Circle{c, 62}, vgrad(lighter(disc, 0.2f), darker(disc, 0.25f), 8, 132), ink, 3.f);
    cv.fill(shell(Circle{c, 57}, 2), hex(0xffffff, 0.25f));
    Polygon speaker{{{30, 58}, {44, 58}, {64, 40}, {64, 100}, {44, 82}, {30, 82}}};
    Color sp = on ? hex(0xffffff) : hex(0xb8bcc4);
    cv.outlined(grow(speaker, 2), vgrad(sp, darker(sp, 0.15f), 40, 100), ink, 2.5f);
    if (on) {
        for (int i = 0; i < 3; ++i) {
            // Waves of radius 14, 25 and 36 share a centre at the speaker's mouth and open to the
            // right, 0.3 pi above and below the horizontal.
            Arc w{{62, 70}, 14.f + i * 11, 3.2f, -0.3f * pi, 0.6f * pi};
            cv.fill(grow(w, 2.2f), ink);
            cv.fill(w, hex(0xfff4a0));
        }
    } else {
        // When off, the cross takes the place of the waves.
        auto x = unite(line({80, 56}, {106, 84}, 8), line({106, 56}, {80, 84}, 8));
        cv.fill(grow(x, 2.5f), ink);
        cv.fill(x, hex(0xff4a3a));
    }
    return cv;
}

Canvas ui_coin(Out& out) {
    Canvas cv(64, 64);
    coin(cv, out, {32, 31}, 26, 2.6f);
    return cv;
}

Canvas ui_heart() {
    Canvas cv(64, 64);
    auto heart = shape(
        [](Vec p) {
            // Two lobes and a point, joined smoothly.
            float a = Circle{{21, 24}, 14}.dist(p), b = Circle{{43, 24}, 14}.dist(p);
            float t = Polygon{{{9, 30}, {32, 57}, {55, 30}, {32, 22}}}.dist(p);
            // The smallest distance merges the three shapes. Their box, given below, has to be set
            // by hand and kept around them: they span x 7 to 57 and y 10 to 57.
            return std::min({a, b, t});
        },
        {5, 8, 59, 59});
    solid(cv, grow(heart, 0.5f), ball(hex(0xf23a4e), {32, 32}, 26, 0.45f, 0.35f), hex(0x4a0610), 2.6f);
    cv.fill(RoundRect{{20, 20}, {7, 3.5f}, 3.5f, -0.6f}, Color{1, 1, 1, 0.65f}, 1.2f);
    return cv;
}

Canvas ui_star() {
    Canvas cv(64, 64);
    Polygon s = star({32, 34}, 27, 12, 5);
    solid(cv, grow(s, 1.5f), ball(hex(0xffc82a), {32, 32}, 26, 0.5f, 0.3f), hex(0x4a2c00), 2.6f);
    cv.fill(shell(grow(star({32, 34}, 18, 8, 5), 1), 1.5f), hex(0xfff2b0, 0.7f));
    return cv;
}

Canvas ui_cloud() {
    Canvas cv(200, 120);
    std::vector<Any> puffs;
    for (auto [x, y, r] : std::array<std::array<float, 3>, 5>{{{52, 74, 30}, {90, 56, 38}, {134, 62, 32}, {160, 80, 22}, {100, 84, 28}}})
        puffs.push_back(any(Circle{{x, y}, r}));
    puffs.push_back(any(rrect(30, 74, 178, 104, 15)));
    Any cloud = unite_all(std::move(puffs));
    cv.fill(grow(cloud, 2.5f), hex(0x3a4060, 0.55f), 2.f);
    cv.fill(cloud, vgrad(hex(0xf4f6ff), hex(0xb8c0dc), 20, 104));
    cv.fill(intersect(Circle{{82, 44}, 20}, cloud), Color{1, 1, 1, 0.4f}, 4.f);
    return cv;
}

Canvas ui_bat() {
    Canvas cv(120, 80);
    Color body = hex(0x2a1838), ink = hex(0x08040c);
    // s is -1 or 1 and mirrors the wing about x = 60, where both wings overlap under the body. The
    // two circles bite scallops out of its lower edge.
    auto wing = [](float s) {
        Polygon p{{{60, 34}, {60 + s * 22, 16}, {60 + s * 52, 12}, {60 + s * 56, 26}, {60 + s * 44, 40}, {60 + s * 30, 38},
                   {60 + s * 18, 48}}};
        Any cutouts = unite_all({any(Circle{{60 + s * 50, 42}, 9}), any(Circle{{60 + s * 34, 48}, 9})});
        return any(cut(p, cutouts));
    };
    auto bat = unite_all({wing(-1), wing(1), any(Ellipse{{60, 40}, 11, 15}), any(Polygon{{{51, 30}, {53, 16}, {58, 28}}}),
                          any(Polygon{{{69, 30}, {67, 16}, {62, 28}}})});
    cv.fill(grow(bat, 3), hex(0xc8a0ff, 0.3f), 3.f);
    cv.outlined(bat, vgrad(lighter(body, 0.2f), body, 12, 56), ink, 2.f);
    cv.fill(Circle{{55.5f, 36}, 2.4f}, hex(0xff4040));
    cv.fill(Circle{{64.5f, 36}, 2.4f}, hex(0xff4040));
    cv.fill(Polygon{{{57, 45}, {59, 45}, {58, 49}}}, hex(0xffffff));
    cv.fill(Polygon{{{61, 45}, {63, 45}, {62, 49}}}, hex(0xffffff));
    return cv;
}

Canvas ui_title(Out& out) {
    Canvas cv(900, 300);
    TTF_Font* font = out.fonts.get(150);
    // Without a font the title is a blank canvas, which main() still saves.
    if (!font) return cv;
    const char* words = "Nine Roads";
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, words, &tw, &th);
    // Measures the words at size 150 and scales to a width of about 830, as text width grows
    // nearly in line with size: a measured 1000 gives size 124. max() avoids a division by zero if
    // measuring left tw at 0.
    int size = static_cast<int>(150 * 830.f / static_cast<float>(std::max(tw, 1)));
    font = out.fonts.get(size);
    Vec c{450, 150};
    // A sticker look: drop shadow, light outer rim, dark outline, warm gradient, sheen on top.
    Canvas back(900, 300);
    // The shadow is drawn solid on its own canvas and then laid down at 0.45. Drawn translucent
    // directly, letters and outline would overlap and darken each other.
    text(back, font, words, c + Vec{7, 12}, hex(0x000000), hex(0x000000), 16);
    cv.draw(back, 0, 0, 0.45f);
    Canvas rim(900, 300);
    // The rim's outline is 16 wide and the dark one drawn later is 10, so 6 pixels of light rim
    // stay visible around it.
    text(rim, font, words, c, hex(0xfff0d0), hex(0xfff0d0), 16);
    cv.draw(rim, 0, 0, 0.95f);
    auto warm = [=](Vec p) {
        float t = (p.y - (c.y - 70)) / 140;
        // The two halves deliberately don't meet in one colour: the jump at t = 0.42, near y =
        // 139, gives the letters a hard shine line.
        return t < 0.42f ? mix(hex(0xfffbe0), hex(0xffcc4a), sat(t / 0.42f))
                         : mix(hex(0xffb030), hex(0xf06414), sat((t - 0.42f) / 0.58f));
    };
    text(cv, font, words, c, warm, hex(0x3a1606), 10);
    return cv;
}

Canvas ui_white() {
    Canvas cv(8, 8);
    cv.wash([](Vec) { return hex(0xffffff); });
    return cv;
}

}  // namespace

// Exits with 2 for wrong usage, 1 if the font library can't start or a picture can't be saved, and
// 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_pictures <assets_dir>\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    // Has to come before the first Fonts::get(), which coin() and other drawing functions call
    // while the pictures are being made.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "gen_pictures: TTF_Init failed: %s\n", TTF_GetError());
        return 1;
    }
    int rc = 0;
    {
        // Out lives in this block so that its fonts are closed before TTF_Quit() below; closing
        // them after the library has shut down would be invalid.
        Out out;
        out.root = argv[1];

        // The 49 levels match the divisor 48 in monster(), where growth reaches its full value at
        // the last level.
        for (int k = 1; k <= 49; ++k) out.save(monster(k), "Image/Monster/Lv" + std::to_string(k));
        out.save(money_monster(out), "Image/Monster/Money");
        out.save(demoney_monster(out), "Image/Monster/DeMoney");

        out.save(tower_wood(), "Image/Tower/Wood");
        out.save(tower_stone(), "Image/Tower/Stone");
        out.save(tower_snow(), "Image/Tower/Snow");
        out.save(tower_water(), "Image/Tower/Water");
        out.save(tower_fire(), "Image/Tower/Fire");
        out.save(tower_laser(), "Image/Tower/Laser");
        out.save(tower_bomb(), "Image/Tower/Bomb");
        out.save(tower_lightning(), "Image/Tower/Lightning");
        out.save(tower_random(), "Image/Tower/Random");
        out.save(tower_half(), "Image/Tower/Half");
        out.save(tower_money(out), "Image/Tower/Money");
        out.save(tower_locked(), "Image/Tower/Locked");

        out.save(shot_wood(), "Image/Shot/Wood");
        out.save(shot_stone(), "Image/Shot/Stone");
        out.save(shot_snow(), "Image/Shot/Snow");
        out.save(shot_water(), "Image/Shot/Water");
        out.save(shot_fire(), "Image/Shot/Fire");
        out.save(shot_bomb(), "Image/Shot/Bomb");
        out.save(shot_random(), "Image/Shot/Random");
        out.save(shot_half(), "Image/Shot/Half");
        out.save(shot_money(out), "Image/Shot/Money");
        out.save(shot_laser(), "Image/Shot/Laser");
        out.save(shot_lightning(), "Image/Shot/Lightning");

        out.save(place_rock(), "Image/Place/Rock");
        out.save(place_unrock(), "Image/Place/UnRock");
        out.save(place_cancel(), "Image/Place/Cancel");
        out.save(place_open(), "Image/Place/Open");

        // The vertical piece is the horizontal one with its axes swapped, so the two match in
        // colour and marks and only road_h() needs editing.
        Canvas h = road_h();
        out.save(h, "Image/Road/H");
        out.save(h.transposed(), "Image/Road/V");
        out.save(road_corner(), "Image/Road/Corner");
        out.save(road_start(), "Image/Road/Start");
        out.save(road_end(), "Image/Road/End");

        // The colours are the face's top, the face's bottom and the outline; the three buttons
        // differ in nothing else.
        out.save(button(hex(0x8ce05a), hex(0x3a9a22), hex(0x143a0a)), "Image/UI/Button");
        out.save(button(hex(0xff8070), hex(0xc8281e), hex(0x420806)), "Image/UI/Button_Red");
        out.save(button(hex(0x70bcff), hex(0x2a66d0), hex(0x0a1e48)), "Image/UI/Button_Blue");
        out.save(panel(), "Image/UI/Panel");
        out.save(menu_background(), "Image/UI/Background");
        out.save(map_background(), "Image/UI/Map_Background");
        out.save(auto_button(true), "Image/UI/Auto_ON");
        out.save(auto_button(false), "Image/UI/Auto_OFF");
        out.save(sound_button(true), "Image/UI/Sound_ON");
        out.save(sound_button(false), "Image/UI/Sound_OFF");
        out.save(ui_coin(out), "Image/UI/Coin");
        out.save(ui_heart(), "Image/UI/Heart");
        out.save(ui_star(), "Image/UI/Star");
        out.save(ui_cloud(), "Image/UI/Cloud");
        out.save(ui_bat(), "Image/UI/Bat");
        out.save(ui_title(out), "Image/UI/Title");
        out.save(ui_white(), "Image/UI/White");

        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("gen_pictures: %d pictures in %s (%.0f ms)\n", out.written, out.root.c_str(), ms);
        // Any failed save makes the run fail, so a build that checks the exit code notices, even
        // though the other pictures were written.
        if (!out.ok) rc = 1;
    }
    TTF_Quit();
    return rc;
}
