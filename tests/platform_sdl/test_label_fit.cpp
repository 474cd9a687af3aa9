// Labels that do not fit their rect, measured with the game's font at the scales that matter.
#include <gtest/gtest.h>

#include <string>

#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "support/scene_holder.hpp"
#include "platform/sdl/font_cache.hpp"
#include "platform/sdl/label_fit.hpp"

using namespace nr;

namespace {

// The scene is measured directly with the font, without a renderer or a backend. The settings come
// before the scene because it is built from them.
struct LabelFit : ::testing::Test {
    MemorySettings settings;
    test::SceneHolder scene{settings, 1};
    FontCache fonts{std::filesystem::path(NR_ASSETS_DIR) / "fonts" / "NanumGothic.ttf"};
    Label& label(const std::string& name, Vec2 size, std::string text, float font_size = 40.0f) {
        SceneObject& o = scene.create(name);
        o.set_size(size);
        auto& l = o.add_component<Label>();
        l.text = std::move(text);
        l.font_size = font_size;
        return l;
    }
    // Puts one problem on each line. The result is empty when nothing overflows.
    std::string problems(float scale) {
        std::string all;
        for (const std::string& p : overflowing_labels(scene, fonts, scale)) all += p + "\n";
        return all;
    }
};

TEST_F(LabelFit, TellsCutWordsAndTooManyLinesAtEveryScale) {
    label("Fits", {600, 60}, "Buy this place");
    label("Two_Lines", {640, 110}, "There is already a game\nin progress.");
    label("Hangul", {500, 60}, "\xEC\xA0\x80\xEC\x9E\xA5\xEB\x90\x9C \xEA\xB2\x8C\xEC\x9E\x84");  // 저장된 게임
    // A single word offers no place to wrap, so it is too wide for 120 units although the rect has
    // height to spare.
    label("Word_Too_Long", {120, 200}, "Lightning");
    // The words fit the width one by one, but wrapping them takes more lines than 60 units hold at
    // font size 40.
    label("Too_Many_Lines", {300, 60}, "one two three four five six seven");
    label("Empty_Line_Kept", {800, 100}, "First.\n\nSecond.");  // three lines in two lines' room
    // This text would overflow a 10 x 10 rect by far, so its absence from the report shows that
    // inactive objects are skipped.
    Label& hidden = label("Hidden", {10, 10}, "nobody sees this");
    hidden.object().set_active(false);
    // The verdict must not depend on rounding at one scale, so the same labels are expected in the
    // report at all of them.
    for (float scale : fit_scales) {
        const std::string got = problems(scale);
        EXPECT_EQ(got.find("\"Fits\""), std::string::npos) << got;
        EXPECT_EQ(got.find("\"Two_Lines\""), std::string::npos) << got;
        EXPECT_EQ(got.find("\"Hangul\""), std::string::npos) << got;
        EXPECT_NE(got.find("\"Word_Too_Long\" (\"Lightning\")"), std::string::npos) << got;
        EXPECT_NE(got.find("\"Too_Many_Lines\""), std::string::npos) << got;
        // The report writes a line break as a backslash and an n, which keeps a problem on one
        // line. The doubled backslashes here match those two characters.
        EXPECT_NE(got.find("\"Empty_Line_Kept\" (\"First.\\n\\nSecond.\") at scale"), std::string::npos)
            << "the empty line counts: " << got;
        EXPECT_EQ(got.find("Hidden"), std::string::npos) << got;
    }
}

}  // namespace
