// Redrawing only what changed must give exactly the picture of a full redraw, frame after frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "support/scene_holder.hpp"
#include "platform/sdl/change_regions.hpp"
#include "platform/sdl/font_cache.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/slider.hpp"

using namespace nr;

namespace {

// A software target of its own with a renderer drawing onto it.
struct Target {
    // The surface is declared before the renderer because members are initialised in that order
    // and the renderer is created from the surface.
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Target(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    // The renderer draws into the surface, so it has to go first.
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A copy would destroy the same surface and renderer a second time.
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    // Number of pixels that differ from the other target's.
    int differing(const Target& other) const {
        int n = 0;
        for (int y = 0; y < surface->h; ++y) {
            // The pitch is the row length in bytes and may include padding, so it is divided by
            // the 4 bytes of a pixel to step in pixels. Each target uses its own pitch, but the
            // loops use this target's size, so both must be equally large.
            const auto* a = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
            const auto* b = static_cast<const std::uint32_t*>(other.surface->pixels) + y * other.surface->pitch / 4;
            for (int x = 0; x < surface->w; ++x) n += a[x] != b[x];
        }
        return n;
    }
};

constexpr int W = 270, H = 480;  // a quarter of the canvas: every position lands between pixels

// Two renderers look at one scene: stepwise redraws what changed and full serves as the reference,
// each on a target of its own. The renderers are declared last because they are built from the
// targets, fonts and reported set above them, and are therefore also destroyed before them.
struct ChangeDrawing : ::testing::Test {
    int w = W, h = H;
    MemorySettings settings;
    test::SceneHolder scene{settings, 1};
    FontCache fonts{std::filesystem::path(NR_ASSETS_DIR) / "fonts" / "NanumGothic.ttf"};
    std::unordered_set<std::string> reported;
    Target step_target{w, h}, full_target{w, h};
    SceneRenderer stepwise{step_target.renderer, NR_ASSETS_DIR, fonts, reported};
    SceneRenderer full{full_target.renderer, NR_ASSETS_DIR, fonts, reported};

    // Creates a root object with an Image. A null picture leaves the image without one, as the
    // dialog does to get a plain coloured rect. The returned reference lets a test change the
    // object between frames.
    SceneObject& image(const std::string& name, Vec2 pos, Vec2 size, const char* picture, Color c = {255, 255, 255, 255}) {
        SceneObject& o = scene.create(name);
        o.set_local_position({pos.x, pos.y, 0});
        o.set_size(size);
        auto& img = o.add_component<Image>();
        if (picture) img.picture = scene.services.resources().load_picture(picture);
        img.color = c;
        return o;
    }
};

// Target sizes: shrunk pictures (a quarter), the full-screen look of a 1080p display and a
// stretched 400 x 400 panel, where software scaling is most likely to sample a clipped part
// differently.
struct TargetSize {
    int w, h;
};

class ChangeDrawingAtSize : public ChangeDrawing, public ::testing::WithParamInterface<TargetSize> {
public:
    // The base fixture still builds its own 270 x 480 targets. The test below makes others in the
    // size of its parameter.
    ChangeDrawingAtSize() {}
};

TEST_P(ChangeDrawingAtSize, EveryKindOfChangeMatchesAFullRedraw) {
    // These locals hide the fixture's members of the same names, so the whole test runs at the
    // parameter's size while image() keeps adding to the shared scene.
    const int W = GetParam().w, H = GetParam().h;
    Target step_target{W, H}, full_target{W, H};
    SceneRenderer stepwise{step_target.renderer, NR_ASSETS_DIR, fonts, reported};
    SceneRenderer full{full_target.renderer, NR_ASSETS_DIR, fonts, reported};
    SceneObject& back = image("Back", {}, {1080, 1920}, "Image/UI/Background");
    image("Panel", {0, 100}, {1010, 1580}, "Image/UI/Panel");
    image("Coin", {-200, -200}, {400, 400}, "Image/UI/Coin");
    SceneObject& road = image("Road", {0, 300}, {730, 100}, "Image/Road/H");
    // Neither the road's 730 units nor the 515 it is shortened to later is a multiple of the
    // 100-unit tile, so the length does not come out in whole tiles.
    road.get_component<Image>()->tile = {100, 100};
    SceneObject& mover = image("Mover", {-300, 0}, {96, 96}, "Image/Monster/Lv3");
    // The health bar is a child of the mover, so one move of the parent changes the place of both
    // objects.
    SceneObject& bar_object = scene.create("Bar", &mover);
    bar_object.set_local_position({0, 58, 0});
    bar_object.set_size({90, 12});
    auto& bar = bar_object.add_component<Slider>();
    bar.set_max_value(100);
    bar.set_value(100);
    SceneObject& spinner = image("Spinner", {250, -300}, {200, 24}, "Image/Shot/Laser");
    SceneObject& text_object = scene.create("Text");
    text_object.set_local_position({0, -600, 0});
    text_object.set_size({800, 120});
    auto& text = text_object.add_component<Label>();
    text.text = "Money 400";
    text.font_size = 60;
    text.outline = true;
    SceneObject& button = image("Button", {0, 700}, {400, 140}, "Image/UI/Button");
    button.add_component<Button>();
    SceneObject& caption = scene.create("Caption", &button);
    caption.set_size({380, 140});
    caption.add_component<Label>().text = "START";
    SceneObject& dialog = image("Dialog", {0, 0}, {600, 400}, nullptr, {20, 30, 40, 230});
    // The dialog starts inactive so that showing and hiding it can be steps of their own. Its
    // alpha of 230 lets what lies beneath show through, so that has to be redrawn correctly too.
    dialog.set_active(false);

    // The steps add up on one scene, so their order matters: the mover can cross the dialog
    // because the step before has shown it. The names fit the smallest target, where 2 units are 2
    // * 0.25 = 0.5 pixel; at 1080 x 1920 the same step is two whole pixels.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing changed", [] {}},
        {"half a pixel to the right", [&] { mover.set_local_position({-298, 0, 0}); }},
        {"up and left", [&] { mover.set_local_position({-320, 37, 0}); }},
        {"health bar lost a third", [&] { bar.set_value(66.6f); }},
        {"new picture", [&] { mover.get_component<Image>()->picture = scene.services.resources().load_picture("Image/Monster/Lv9"); }},
        {"tint", [&] { mover.get_component<Image>()->color = {255, 120, 120, 255}; }},
        {"turned", [&] { spinner.set_local_rotation(90); }},
        {"turned further and moved", [&] {
             spinner.set_local_rotation(33);
             spinner.set_local_position({240, -280, 0});
         }},
        {"text changed", [&] { text.text = "Money 1234567"; }},
        {"text shorter", [&] { text.text = "0"; }},
        {"button disabled", [&] { button.get_component<Button>()->interactable = false; }},
        {"dialog shown", [&] { dialog.set_active(true); }},
        {"the mover over the dialog", [&] {
             mover.set_local_position({0, 0, 0});
             mover.set_parent(nullptr);  // to the end of the roots: drawn last
         }},
        {"dialog hidden", [&] { dialog.set_active(false); }},
        {"road shortened", [&] { road.set_size({515, 100}); }},
        {"mover gone", [&] { mover.set_active(false); }},
        {"background tinted", [&] { back.get_component<Image>()->color = {200, 200, 255, 255}; }},
        {"a small picture crossing the stretched ones", [&] {
             // This place lies inside the coin, which covers -400..0 on both axes, with the panel
             // and background below. Several scaled pictures must be redrawn in a clipped strip
             // without a seam.
             spinner.set_local_rotation(0);
             spinner.set_local_position({-180, -150, 0});
         }},
    };
    // The first call gives the renderer a frame to compare with. Without it the "nothing changed"
    // step would meet an empty history.
    stepwise.draw_changes(scene, W, H);
    for (const auto& [what, change] : steps) {
        change();
        // The name is turned into a std::string because comparing two const char pointers would
        // compare addresses.
        const bool expected_change = std::string(what) != "nothing changed";
        // Asked before drawing, since draw_changes makes the present state the remembered one.
        // That is also why the same question must get a no at the end of the loop body.
        EXPECT_EQ(stepwise.changed(scene, W, H), expected_change) << what;
        std::vector<PixelRect> redrawn = stepwise.draw_changes(scene, W, H);
        // The reference draws the whole scene anew, so a stale or wrongly clipped pixel in the
        // stepwise picture counts as a difference.
        full.draw(scene, W, H);
        EXPECT_EQ(step_target.differing(full_target), 0) << "after: " << what;
        if (!expected_change) {
            EXPECT_TRUE(redrawn.empty()) << "nothing to redraw";
        }
        EXPECT_FALSE(stepwise.changed(scene, W, H)) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChangeDrawingAtSize,
                         ::testing::Values(TargetSize{270, 480}, TargetSize{607, 1080}, TargetSize{1080, 1920},
                                           TargetSize{700, 700}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so a size is
                             // written like 270x480.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(ChangeDrawing, ASmallMoveRedrawsASmallPart) {
    image("Back", {}, {1080, 1920}, "Image/UI/Background");
    SceneObject& cloud = image("Cloud", {100, 100}, {200, 120}, "Image/UI/Cloud");
    stepwise.draw_changes(scene, W, H);
    cloud.set_local_position({108, 104, 0});  // two pixels and one
    std::vector<PixelRect> redrawn = stepwise.draw_changes(scene, W, H);
    ASSERT_EQ(redrawn.size(), 1u);
    // The limit is 270 * 480 / 20 = 6480 pixels. The cloud covers 50 x 30 pixels, and together
    // with its old place about 52 x 31 = 1612, which leaves room for a margin.
    EXPECT_LT(redrawn[0].area(), W * H / 20) << "a cloud's worth of pixels, not the screen";
    EXPECT_EQ(stepwise.draw_changes(scene, W, H).size(), 0u);
}

TEST_F(ChangeDrawing, ANewSizeOrForgettingRedrawsEverything) {
    image("Back", {}, {1080, 1920}, "Image/UI/Background");
    stepwise.draw_changes(scene, W, H);
    // The scene is the same, but the view is 470 high instead of 480. That moves and scales
    // everything, so the remembered frame is of no use and one rect covers the new size.
    auto all = stepwise.draw_changes(scene, W, H - 10);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (PixelRect{0, 0, W, H - 10}));
    // Forgetting drops the remembered frame, so even an untouched scene counts as changed and is
    // drawn again.
    stepwise.forget();
    EXPECT_TRUE(stepwise.changed(scene, W, H - 10));
    EXPECT_EQ(stepwise.draw_changes(scene, W, H - 10).size(), 1u);
}

TEST(ChangeRegions, MergesOverlapsAndKeepsApartWhatIsApart) {
    // The key says which item it is across two frames, and the look stands for its appearance. The
    // object pointer stays null because the comparison here works on key, look and rect.
    auto item = [](std::uint64_t key, std::uint64_t look, PixelRect r) { return DrawItem{nullptr, key, look, r, {}}; };
    const std::vector<DrawItem> before = {item(1, 1, {0, 0, 10, 10}), item(2, 1, {100, 100, 10, 10}),
                                          item(3, 1, {200, 0, 10, 10})};
    struct Case {
        const char* name;
        std::vector<DrawItem> after;
        std::vector<PixelRect> want;
    };
    // Each case lists the second frame and the regions expected from the step. In the chain case
    // items 1 and 3 do not touch, but both overlap item 2, so 0..10, 8..18 and 16..26 join into
    // 0..26. The old places of items 2 and 3 lie apart and stay separate.
    const std::vector<Case> cases = {
        {"same", before, {}},
        {"moved a bit: old and new place merge",
         {item(1, 1, {5, 5, 10, 10}), before[1], before[2]},
         {{0, 0, 15, 15}}},
        {"new look in place", {before[0], item(2, 7, {100, 100, 10, 10}), before[2]}, {{100, 100, 10, 10}}},
        {"gone", {before[0], before[2]}, {{100, 100, 10, 10}}},
        {"appeared", {before[0], before[1], before[2], item(4, 1, {300, 300, 5, 5})}, {{300, 300, 5, 5}}},
        {"a chain of overlaps becomes one rect",
         {item(1, 2, {0, 0, 10, 10}), item(2, 2, {8, 8, 10, 10}), item(3, 2, {16, 16, 10, 10})},
         {{0, 0, 26, 26}, {100, 100, 10, 10}, {200, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        auto got = changed_regions(before, c.after);
        // The order of the regions is left open, so both lists are sorted by position and size
        // before they are compared.
        auto sorted = [](std::vector<PixelRect> v) {
            std::sort(v.begin(), v.end(), [](const PixelRect& a, const PixelRect& b) {
                return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
            });
            return v;
        };
        EXPECT_EQ(sorted(got), sorted(c.want)) << c.name;
        // Checks each pair once: the merging has to go on until no two regions overlap.
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t j = i + 1; j < got.size(); ++j) EXPECT_FALSE(overlaps(got[i], got[j])) << c.name;
    }
}

}  // namespace
