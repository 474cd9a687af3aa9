/*
 * Checks what scenes look like when drawn, by reading pixels of saved screenshots. A test fills
 * the fixture's scene through small helpers, shoot() has the headless backend write a PNG and
 * loads it as a Shot, and the checks look up single points, count matching pixels or measure the
 * box around them. Canvas positions have their origin in the centre with y up, while image pixels
 * count from the top left, so canvas (0, 0) is pixel (540, 960). PictureTest swaps in a backend
 * that reads an assets folder written by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/button.hpp"
#include "platform/debug_log.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "support/scene_holder.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/slider.hpp"
#include "shot.hpp"

using namespace nr;
using nr::test::Shot;

namespace {

constexpr Color red{255, 0, 0, 255};
constexpr Color green{0, 255, 0, 255};
constexpr Color blue{0, 0, 255, 255};
constexpr Color white{255, 255, 255, 255};

// The tolerance of 8 keeps tiny rounding differences from counting as something drawn. A very dark
// colour on the dark canvas therefore also passes as background.
bool is_background(Color c) { return test::near(c, canvas_colour, 8); }
bool lit(Color c) { return !is_background(c); }

// Scenes drawn headless into canvas-sized PNGs and read back pixel by pixel.
struct DrawingTest : ::testing::Test {
    MemorySettings settings;
    test::SceneHolder scene{settings, 1};
    // Named after the running test, so tests do not overwrite each other's screenshots.
    std::filesystem::path dir = test::fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<SdlBackend> backend;
    // Numbers the files, so a second shot in one test does not replace the first.
    int shots = 0;

    DrawingTest() { backend = make_backend(NR_ASSETS_DIR); }
    ~DrawingTest() override {
        // The backend is released before the folder goes, since PictureTest keeps the assets it
        // reads inside that folder.
        backend.reset();
        test::drop_dir(dir);
    }

    // Takes the assets folder as a parameter so that PictureTest can build a second backend on its
    // own files.
    static std::unique_ptr<SdlBackend> make_backend(const std::filesystem::path& assets) {
        SdlBackend::Options o;
        o.headless = true;
        o.assets = assets;
        return SdlBackend::create(o);
    }

    std::unique_ptr<Shot> shoot() {
        auto png = dir / ("shot" + std::to_string(++shots) + ".png");
        // EXPECT is used because the fatal ASSERT macros need a function returning void. A failed
        // shot is still returned, so callers check ok() themselves before they read pixels.
        EXPECT_TRUE(backend->save_screenshot(scene, png));
        auto s = std::make_unique<Shot>(png);
        EXPECT_TRUE(s->ok()) << png;
        return s;
    }

    // An Image without a picture is drawn as a plain rect in its colour. The position is relative
    // to the parent, or to the canvas centre for a root.
    SceneObject& rect(const std::string& name, Vec2 pos, Vec2 size, Color c, SceneObject* parent = nullptr) {
        SceneObject& o = scene.create(name, parent);
        o.set_local_position({pos.x, pos.y, 0});
        o.set_size(size);
        o.add_component<Image>().color = c;
        return o;
    }

    Label& label(const std::string& name, Vec2 pos, Vec2 size, const std::string& text, float font_size = 60) {
        SceneObject& o = scene.create(name);
        o.set_local_position({pos.x, pos.y, 0});
        o.set_size(size);
        Label& l = o.add_component<Label>();
        l.text = text;
        l.font_size = font_size;
        return l;
    }
};

TEST_F(DrawingTest, RectLabelAndSliderLandWhereTheCanvasSays) {
    rect("Red", {-300, 600}, {200, 200}, red);
    label("Warning", {0, 0}, {600, 200}, "경고", 120);
    SceneObject& bar = scene.create("Bar");
    bar.set_local_position({0, -600, 0});
    bar.set_size({800, 100});
    Slider& slider = bar.add_component<Slider>();
    slider.set_max_value(10);
    slider.set_value(5);
    slider.fill = green;
    slider.background = blue;

    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // The red rect spans x -400..-200, y 500..700.
    for (Vec2 p : {Vec2{-300, 600}, Vec2{-395, 695}, Vec2{-205, 505}})
        EXPECT_TRUE(test::near(shot->at(p), red)) << p.x << "," << p.y;
    // These points lie 10 units beyond the left, right, top and bottom edges, so a rect that is
    // shifted or too large is noticed.
    for (Vec2 p : {Vec2{-410, 600}, Vec2{-190, 600}, Vec2{-300, 710}, Vec2{-300, 490}})
        EXPECT_TRUE(is_background(shot->at(p))) << p.x << "," << p.y;
    // Slider at 50%: fill on the left half, background on the right half.
    for (float x : {-390.f, -200.f, -10.f}) EXPECT_TRUE(test::near(shot->at({x, -600}), green)) << x;
    for (float x : {10.f, 200.f, 390.f}) EXPECT_TRUE(test::near(shot->at({x, -600}), blue)) << x;
    EXPECT_TRUE(is_background(shot->at({-410, -600})));
    // The bar covers y -650..-550, so this point is just below it.
    EXPECT_TRUE(is_background(shot->at({0, -660})));
    // The label's glyphs are inside its rect, centred, and nowhere else around it.
    EXPECT_GT(shot->count({0, 0}, {600, 200}, lit), 1000);
    auto box = shot->bounds({0, 0}, {600, 200}, lit);
    ASSERT_FALSE(box.empty());
    // The middle column of the image is 540 and the middle row 960. The vertical tolerance is
    // wider because the ink of glyphs need not sit in the middle of their line.
    EXPECT_NEAR((box.x0 + box.x1) / 2.0, 540, 6) << "centred horizontally";
    EXPECT_NEAR((box.y0 + box.y1) / 2.0, 960, 20) << "centred vertically";
    // This strip covers y 125..275, and the rect ends at 100, so glyphs spilling over the top
    // would be counted.
    EXPECT_EQ(shot->count({0, 200}, {1000, 150}, lit), 0);
    EXPECT_EQ(shot->count({0, -200}, {1000, 150}, lit), 0);
}

TEST_F(DrawingTest, HangulSyllablesAreDrawnAsThemselves) {
    // A font without Hangul draws the same box for every syllable: swapping them would change nothing.
    Label& l = label("Warning", {0, 0}, {600, 200}, "경고", 120);
    auto first = shoot();
    // The same label is reused, so the two shots differ in nothing but the order of the syllables.
    l.text = "고경";
    auto swapped = shoot();
    ASSERT_TRUE(first->ok() && swapped->ok());
    int differing = 0;
    // Rows 860..1059 and columns 240..839 are the label's 600 x 200 rect in image pixels.
    for (int y = 860; y < 1060; ++y)
        for (int x = 240; x < 840; ++x)
            if (lit(first->pixel(x, y)) != lit(swapped->pixel(x, y))) ++differing;
    EXPECT_GT(differing, 500);
}

// The fill ends at -400 + 800 * value / max. For 2.5 of 10 that is -400 + 200 = -200, and for 30
// of 40 it is 200.
struct SliderCase {
    float value, max;
    float fill_end;  // canvas x where the fill stops; the bar spans -400..400
};

class SliderFill : public DrawingTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderFill, FillGrowsFromTheLeft) {
    const auto& c = GetParam();
    SceneObject& bar = scene.create("Bar");
    bar.set_size({800, 60});
    Slider& s = bar.add_component<Slider>();
    s.set_max_value(c.max);
    s.set_value(c.value);
    s.fill = green;
    s.background = blue;
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // The search is 20 units wider than the bar, so a fill running past its ends would show in the
    // box.
    auto filled = shot->bounds({0, 0}, {820, 60}, [](Color p) { return test::near(p, green); });
    // An empty slider must not leave even a sliver of fill at its left edge.
    if (c.fill_end <= -400) {
        EXPECT_TRUE(filled.empty());
    } else {
        ASSERT_FALSE(filled.empty());
        EXPECT_NEAR(filled.x0, 140, 1) << "starts at the left edge";
        EXPECT_NEAR(filled.x1, 540 + c.fill_end, 2);
    }
    int background = shot->count({0, 0}, {800, 60}, [](Color p) { return test::near(p, blue); });
    // The background takes the rest of the bar: for 2.5 of 10 that is 600 * 60 = 36000 pixels. The
    // 200 allowed are about three columns of 60 at the seam.
    EXPECT_NEAR(background, (400 - c.fill_end) * 60, 200);
}

// The last case has a maximum of 0, where value / max has no meaning. The bar must come out empty.
INSTANTIATE_TEST_SUITE_P(Values, SliderFill,
                         ::testing::Values(SliderCase{0, 10, -400}, SliderCase{2.5f, 10, -200}, SliderCase{5, 10, 0},
                                           SliderCase{10, 10, 400}, SliderCase{30, 40, 200},
                                           SliderCase{3, 0, -400}));

TEST_F(DrawingTest, HierarchyOrderActivityAndEmptyRects) {
    SceneObject& parent = rect("Parent", {0, 0}, {400, 400}, red);
    rect("Child", {0, 0}, {100, 100}, green, &parent);  // drawn after its parent
    rect("Later", {150, 150}, {60, 60}, blue);          // a later root over the parent
    SceneObject& hidden = rect("Hidden", {-150, -150}, {60, 60}, white);
    hidden.set_active(false);
    SceneObject& off_parent = rect("OffParent", {0, 600}, {100, 100}, white);
    rect("UnderOff", {0, 0}, {50, 50}, green, &off_parent);
    off_parent.set_active(false);
    // With a size of zero the group has nothing to fill, but its position still counts: the child
    // at (200, 0) lands at (200, -600).
    SceneObject& group = rect("Group", {0, -600}, {0, 0}, white);  // no rect: draws nothing itself
    rect("InGroup", {200, 0}, {80, 80}, blue, &group);

    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    EXPECT_TRUE(test::near(shot->at({0, 0}), green)) << "children over parents";
    // Inside the parent's -200..200 but beyond the child's -50..50, so the parent itself must show
    // here.
    EXPECT_TRUE(test::near(shot->at({150, 0}), red));
    EXPECT_TRUE(test::near(shot->at({150, 150}), blue)) << "roots in order";
    // The hidden rect is white and would lie over the parent here, so red proves that it was left
    // out.
    EXPECT_TRUE(test::near(shot->at({-150, -150}), red)) << "inactive objects are not drawn";
    EXPECT_EQ(shot->count({0, 600}, {120, 120}, lit), 0) << "nor the children of inactive ones";
    EXPECT_TRUE(is_background(shot->at({0, -600})));
    EXPECT_TRUE(test::near(shot->at({200, -600}), blue)) << "children of an empty rect are drawn";
}

TEST_F(DrawingTest, SceneRotationTurnsRectsAndSliders) {
    // The pivot carries a rotation and nothing to draw. It turns its child without showing up
    // itself.
    SceneObject& pivot = scene.create("Pivot");
    pivot.set_local_rotation(45);
    SceneObject& bar = rect("Bar", {0, 400}, {40, 400}, red);
    bar.set_local_rotation(90);  // tall and thin becomes wide and flat
    SceneObject& turned = rect("Turned", {0, 0}, {40, 400}, green, &pivot);
    // At 90 degrees in total the 40 x 400 rect is 400 wide and 40 high. That is why (150, 0) is
    // green below and (0, 150) is background.
    turned.set_local_rotation(45);  // 45 + 45 from its parent
    SceneObject& tilted = rect("Tilted", {0, 800}, {400, 20}, blue);
    tilted.set_local_rotation(30);  // counter-clockwise: the right end goes up
    SceneObject& s = scene.create("Gauge");
    s.set_local_position({0, -500, 0});
    s.set_size({400, 40});
    s.set_local_rotation(90);  // counter-clockwise: the left end goes down
    Slider& slider = s.add_component<Slider>();
    slider.set_value(0.5f);
    slider.fill = green;
    slider.background = blue;

    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    EXPECT_TRUE(test::near(shot->at({150, 400}), red));
    EXPECT_TRUE(test::near(shot->at({-150, 400}), red));
    // Unturned, the bar would cover y 200..600 and this point with it.
    EXPECT_TRUE(is_background(shot->at({0, 550})));
    // On a line rising at 30 degrees the point at x = 150 is 150 * tan(30) = 86.6 units higher.
    // Turning the wrong way would put it 86.6 lower, which the last of these three checks rules
    // out.
    EXPECT_TRUE(test::near(shot->at({150, 800 + 86.6f}), blue)) << "positive degrees turn counter-clockwise";
    EXPECT_TRUE(test::near(shot->at({-150, 800 - 86.6f}), blue));
    EXPECT_TRUE(is_background(shot->at({150, 800 - 86.6f})));
    EXPECT_TRUE(test::near(shot->at({150, 0}), green)) << "rotation adds up through the parents";
    EXPECT_TRUE(is_background(shot->at({0, 150})));
    // The turned gauge covers y -700..-300. Its former left end is at the bottom, so half a fill
    // covers -700..-500 and the background the rest.
    EXPECT_TRUE(test::near(shot->at({0, -600}), green)) << "fill at the bottom";
    EXPECT_TRUE(test::near(shot->at({0, -400}), blue));
    EXPECT_TRUE(is_background(shot->at({100, -500})));
}

TEST_F(DrawingTest, RotatedLabelTurnsAboutItsRect) {
    Label& l = label("Side", {0, 0}, {800, 120}, "Sideways text", 80);
    l.align = TextAlign::Left;
    l.object().set_local_rotation(90);  // counter-clockwise: the start of the line goes down
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // The area holds the 800-unit rect in both directions, so text that was not turned would be
    // found too and fail on its shape.
    auto box = shot->bounds({0, 0}, {1000, 1000}, lit);
    ASSERT_FALSE(box.empty());
    EXPECT_GT(box.height(), 2 * box.width()) << "the text runs up the screen";
    EXPECT_NEAR((box.x0 + box.x1) / 2.0, 540, 20) << "turned about the rect's centre";
    // The rect is 800 long, so after the turn its start lies 400 pixels below the middle row 960.
    EXPECT_NEAR(box.y1, 960 + 400, 10) << "left-aligned text starts at the rect's end, now at the bottom";
    EXPECT_LT(box.y0, 960) << "and runs up past the centre";
}

TEST_F(DrawingTest, DisabledButtonDrawsDimmedAndStaysAsItWas) {
    SceneObject& off = rect("Off", {-200, 0}, {200, 200}, {200, 100, 60, 255});
    Button& b = off.add_component<Button>();
    b.interactable = false;
    SceneObject& on = rect("On", {200, 0}, {200, 200}, {200, 100, 60, 255});
    on.add_component<Button>();
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // Dimming halves the colour channels: 200, 100, 60 become 100, 50, 30. The enabled button
    // beside it keeps its colour.
    EXPECT_TRUE(test::near(shot->at({-200, 0}), {100, 50, 30, 255}));
    EXPECT_TRUE(test::near(shot->at({200, 0}), {200, 100, 60, 255}));
    EXPECT_FALSE(b.interactable);
    // A second shot would be dimmed twice if the renderer wrote the dimmed colour back into the
    // component.
    EXPECT_EQ(off.get_component<Image>()->color, (Color{200, 100, 60, 255})) << "drawing never changes state";
}

TEST_F(DrawingTest, TranslucentColourBlends) {
    rect("Under", {0, 0}, {300, 300}, {0, 0, 200, 255});
    // An alpha of 128 is about half: red becomes 200 * 128 / 255 = 100, and the blue below keeps
    // 200 * 127 / 255 = 100.
    rect("Over", {0, 0}, {300, 300}, {200, 0, 0, 128});
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    EXPECT_TRUE(test::near(shot->at({0, 0}), {100, 0, 100, 255}, 4));
}

struct AlignCase {
    const char* name;
    TextAlign align;
    // The limits on the aligned side are 20 pixels apart. The far side has a wide range because it
    // depends on the width of the glyphs.
    int min_x0, max_x0, min_x1, max_x1;  // where the glyphs may start and end (image x)
};

class Alignment : public DrawingTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, GlyphsSitOnTheirSide) {
    const auto& c = GetParam();
    // The rect spans image x 140..940.
    Label& l = label("Text", {0, 0}, {800, 120}, "Align", 60);
    l.align = c.align;
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    auto box = shot->bounds({0, 0}, {1000, 200}, lit);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.x0, c.min_x0);
    EXPECT_LE(box.x0, c.max_x0);
    EXPECT_GE(box.x1, c.min_x1);
    EXPECT_LE(box.x1, c.max_x1);
}

// The limits for the centred text mirror each other about column 540: 300 and 780 are both 240
// away, 530 and 550 both 10.
INSTANTIATE_TEST_SUITE_P(Sides, Alignment,
                         ::testing::Values(AlignCase{"left", TextAlign::Left, 140, 160, 200, 500},
                                           AlignCase{"center", TextAlign::Center, 300, 530, 550, 780},
                                           AlignCase{"right", TextAlign::Right, 580, 880, 920, 940}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of the image with at least one lit pixel in the canvas rect, as runs [first, last].
std::vector<std::pair<int, int>> lit_bands(const Shot& shot, Vec2 centre, Vec2 size) {
    std::vector<std::pair<int, int>> bands;
    // Canvas y points up, so the upper edge is subtracted from 960. For a centred 800 x 600 rect
    // this gives rows 660..1259 and columns 140..939.
    int top = static_cast<int>(960 - centre.y - size.y / 2), bottom = static_cast<int>(960 - centre.y + size.y / 2);
    int left = static_cast<int>(540 + centre.x - size.x / 2), right = static_cast<int>(540 + centre.x + size.x / 2);
    for (int y = top; y < bottom; ++y) {
        bool any = false;
        // One lit pixel settles a row, so the scan of that row stops there.
        for (int x = left; x < right && !any; ++x) any = lit(shot.pixel(x, y));
        if (!any) continue;
        // A lit row right below the last run extends it, and one after a gap starts a new run. Lit
        // rows 5, 6 and 9 become [5, 6] and [9, 9].
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

TEST_F(DrawingTest, NewlinesMakeLinesCentredTogether) {
    label("Lines", {0, 0}, {800, 600}, "Top\nMiddle\nBottom", 60);
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    auto bands = lit_bands(*shot, {0, 0}, {800, 600});
    // Three runs mean that an unlit row separates the lines. The dot of the i does not add a run,
    // because the tall letters beside it fill the same rows.
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_NEAR((bands.front().first + bands.back().second) / 2.0, 960, 15) << "the block is centred";
    // Measured from the top of one line to the top of the next. At font size 60 a step of 1.25 is
    // 75 pixels; the limits are loose because the tops of the letters differ.
    int step = bands[1].first - bands[0].first;
    EXPECT_GT(step, 60) << "lines do not overlap";
    EXPECT_LT(step, 100) << "about 1.25 font sizes apart";
}

TEST_F(DrawingTest, LongTextWrapsInsideItsRect) {
    label("Long", {0, 0}, {300, 800}, "This sentence is far too long for one line", 50);
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // Searches the full canvas width, so a line that did not wrap would be seen beyond the rect.
    auto box = shot->bounds({0, 0}, {1080, 800}, lit);
    ASSERT_FALSE(box.empty());
    // The rect is 300 wide about column 540, which gives 390..690.
    EXPECT_GE(box.x0, 390);
    EXPECT_LE(box.x1, 690);
    EXPECT_GE(lit_bands(*shot, {0, 0}, {300, 800}).size(), 3u);
}

TEST_F(DrawingTest, OutlineIsDarkAroundLightText) {
    // Grey rects lie beneath both labels because a dark outline could not be told from the dark
    // canvas.
    rect("Grey", {0, 200}, {800, 200}, {128, 128, 128, 255});
    rect("Grey2", {0, -200}, {800, 200}, {128, 128, 128, 255});
    auto dark = [](Color p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    Label& with = label("With", {0, 200}, {800, 200}, "Outline", 80);
    with.outline = true;
    // The same text without an outline shows that the dark pixels come from the outline and not
    // from the edges of the glyphs.
    label("Without", {0, -200}, {800, 200}, "Outline", 80);
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    EXPECT_GT(shot->count({0, 200}, {800, 200}, dark), 300);
    EXPECT_EQ(shot->count({0, -200}, {800, 200}, dark), 0);
    EXPECT_GT(shot->count({0, 200}, {800, 200}, [](Color p) { return test::near(p, white, 10); }), 300)
        << "the glyphs stay in their own colour";
}

// The two labels differ in place and colour alone. A text image kept by text and size without
// regard to colour would show up in the wrong colour here.
TEST_F(DrawingTest, SameTextInTwoColoursKeepsBoth) {
    Label& r = label("Red", {0, 200}, {800, 200}, "Colour", 80);
    r.color = red;
    Label& g = label("Green", {0, -200}, {800, 200}, "Colour", 80);
    g.color = green;
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // The strict limits pick the solid inside of the strokes and leave out edge pixels blended
    // with the canvas.
    auto reddish = [](Color p) { return p.r > 200 && p.g < 40 && p.b < 40; };
    auto greenish = [](Color p) { return p.g > 200 && p.r < 40 && p.b < 40; };
    EXPECT_GT(shot->count({0, 200}, {800, 200}, reddish), 300);
    EXPECT_EQ(shot->count({0, 200}, {800, 200}, greenish), 0);
    EXPECT_GT(shot->count({0, -200}, {800, 200}, greenish), 300);
    EXPECT_EQ(shot->count({0, -200}, {800, 200}, reddish), 0);
}

TEST_F(DrawingTest, FontSizeIsInCanvasUnits) {
    // An H has straight strokes and nothing below the baseline, so the height of its lit box is
    // the height of a capital and grows in proportion: 150 / 50 = 3.
    label("Small", {0, 300}, {1000, 300}, "H", 50);
    label("Big", {0, -300}, {1000, 300}, "H", 150);
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    auto small = shot->bounds({0, 300}, {1000, 300}, lit);
    auto big = shot->bounds({0, -300}, {1000, 300}, lit);
    ASSERT_FALSE(small.empty() || big.empty());
    EXPECT_NEAR(static_cast<double>(big.height()) / small.height(), 3.0, 0.3);
    EXPECT_NEAR(small.height(), 50 * 0.72, 8) << "a capital is about 0.7 of the font size";
}

TEST_F(DrawingTest, TransparentOrEmptyLabelsDrawNothing) {
    Label& clear = label("Clear", {0, 300}, {800, 200}, "Hidden", 80);
    clear.color.a = 0;
    label("Empty", {0, -300}, {800, 200}, "", 80);
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // The area covers y -500..500 and with it both labels, the one without opacity and the one
    // without text.
    EXPECT_EQ(shot->count({0, 0}, {1080, 1000}, lit), 0);
}

// Pictures come from an assets folder the test writes itself.
struct PictureTest : DrawingTest {
    // Lies inside the fixture's folder, so the base destructor removes it as well. The base is
    // built first, so dir is ready here.
    std::filesystem::path assets = dir / "assets";

    PictureTest() {
        // Saving a PNG does not create folders, so they have to exist first.
        std::filesystem::create_directories(assets / "Image" / "Test");
        // 8 x 8: top half red, bottom half white.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        // Rows of a surface count downwards, so the rect at y 0 is the top of the picture.
        SDL_Rect top{0, 0, 8, 4}, bottom{0, 4, 8, 4};
        SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        IMG_SavePNG(s, (assets / "Image" / "Test" / "Split.png").string().c_str());
        SDL_FreeSurface(s);
        // Replaces the backend that the base constructor made for the regular assets.
        backend = make_backend(assets);
    }

    // The path is relative to the assets folder and has no file extension: "Image/Test/Split"
    // stands for Split.png.
    SceneObject& picture(const std::string& name, Vec2 pos, const std::string& path, Color tint = white) {
        SceneObject& o = rect(name, pos, {200, 200}, tint);
        o.get_component<Image>()->picture = scene.services.resources().load_picture(path);
        return o;
    }
};

TEST_F(PictureTest, PictureIsDrawnUprightAndTinted) {
    picture("Plain", {-300, 0}, "Image/Test/Split");
    picture("Tinted", {0, 0}, "Image/Test/Split", {0, 255, 0, 255});
    picture("Faded", {300, 0}, "Image/Test/Split", {255, 255, 255, 128});
    auto shot = shoot();
    ASSERT_TRUE(shot->ok());
    // The picture covers y -100..100, so 60 above and below the centre are well inside its red and
    // white halves.
    EXPECT_TRUE(test::near(shot->at({-300, 60}), red)) << "the top of the file is the top on screen";
    EXPECT_TRUE(test::near(shot->at({-300, -60}), white));
    // The tint multiplies channel by channel: (255, 0, 0) times (0, 255, 0) leaves nothing. On the
    // white half the tint itself appears.
    EXPECT_TRUE(test::near(shot->at({0, 60}), {0, 0, 0, 255})) << "red times green";
    EXPECT_TRUE(test::near(shot->at({0, -60}), green));
    EXPECT_TRUE(test::near(shot->at({300, -60}), {128, 128, 128, 255}, 4)) << "alpha over the black canvas";
}

TEST_F(PictureTest, MissingPictureDrawsThePlaceholderAndLogsOnce) {
    // The log is shared by the whole process, so lines of earlier tests would spoil the count.
    clear_debug_log();
    picture("A", {-200, 0}, "Image/Test/Nowhere", blue);  // the tint must not hide the placeholder
    picture("B", {200, 0}, "Image/Test/Nowhere");
    // Two objects in two shots ask for the missing picture four times, yet one line may appear in
    // the log.
    auto first = shoot();
    auto second = shoot();
    ASSERT_TRUE(first->ok() && second->ok());
    auto magenta = [](Color p) { return test::near(p, {255, 0, 255, 255}); };
    auto black = [](Color p) { return test::near(p, {0, 0, 0, 255}); };
    for (Vec2 centre : {Vec2{-200, 0}, Vec2{200, 0}}) {
        // The 190 x 190 area leaves out the outer 5 units. Of its 36100 pixels up to 2000 may be
        // something else, such as blended borders between the two colours.
        int m = first->count(centre, {190, 190}, magenta);
        int k = first->count(centre, {190, 190}, black);
        EXPECT_GT(m, 10000) << centre.x;
        EXPECT_GT(k, 10000) << centre.x;
        EXPECT_GT(m + k, 190 * 190 - 2000) << "nothing but the two placeholder colours";
    }
    long lines = std::count_if(debug_log_lines().begin(), debug_log_lines().end(),
                               [](const std::string& l) { return l.find("Image/Test/Nowhere") != std::string::npos; });
    EXPECT_EQ(lines, 1);
}

TEST_F(PictureTest, MissingFontLeavesLabelsOutAndSaysSoOnce) {
    clear_debug_log();  // this test's assets folder has no fonts/
    label("Text", {0, 300}, {800, 200}, "No font", 80);
    picture("Pic", {0, -300}, "Image/Test/Split");
    // The second shot shows that drawing goes on after the failure was reported, without another
    // log line.
    auto first = shoot();
    auto second = shoot();
    ASSERT_TRUE(first->ok() && second->ok());
    EXPECT_EQ(first->count({0, 300}, {800, 200}, lit), 0);
    // 60 above the picture's centre at y -300, so in its red upper half.
    EXPECT_TRUE(test::near(second->at({0, -240}), red)) << "the rest is still drawn";
    long lines = std::count_if(debug_log_lines().begin(), debug_log_lines().end(),
                               [](const std::string& l) { return l.find("cannot open font") != std::string::npos; });
    EXPECT_EQ(lines, 1);
}

TEST_F(PictureTest, SameIdInAnotherSceneIsAnotherPicture) {
    // Picture ids belong to one scene's resources: a second scene may give id 1 to another path.
    picture("A", {0, 0}, "Image/Test/Split");
    // The shot is not looked at. It makes the backend draw Split first, so that anything it keeps
    // for this id is in place when the other scene is drawn.
    shoot();
    MemorySettings other_settings;
    test::SceneHolder other(other_settings, 1);
    SceneObject& o = other.create("Other");
    o.set_size({200, 200});
    o.add_component<Image>().picture = other.services.resources().load_picture("Image/Test/Elsewhere");
    // The test rests on both scenes having given out the same id. With different ids the checks
    // below would prove nothing.
    ASSERT_EQ(o.get_component<Image>()->picture, scene.find("A")->get_component<Image>()->picture);
    auto png = dir / "other.png";
    ASSERT_TRUE(backend->save_screenshot(other, png));
    Shot shot(png);
    ASSERT_TRUE(shot.ok());
    // The second scene's file does not exist, so the placeholder must appear. Either of its
    // colours may lie at this point.
    EXPECT_TRUE(test::near(shot.at({-60, 60}), {255, 0, 255, 255}) || test::near(shot.at({-60, 60}), {0, 0, 0, 255}));
    // The first scene's picture is red here, so red would mean that it was reused for the other
    // scene.
    EXPECT_FALSE(test::near(shot.at({0, 60}), red));
}

// An unwritable path has to be reported through the return value, which is what shoot() checks
// after each save.
TEST_F(DrawingTest, ScreenshotIntoAMissingFolderFails) {
    rect("Red", {0, 0}, {100, 100}, red);
    EXPECT_FALSE(backend->save_screenshot(scene, dir / "no" / "such" / "folder" / "shot.png"));
}

}  // namespace
