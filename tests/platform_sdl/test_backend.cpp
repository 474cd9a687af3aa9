/*
 * Checks the SDL backend from its creation to the text it reports on failure. The headless tests
 * build a backend without a window and read its input, visibility, audio and coordinate mapping.
 * The window test forces video start-up to fail and reads the exception. The language cases change
 * process-wide environment variables and put them back, so they rely on nothing else in the
 * process using those variables meanwhile.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/canvas_view.hpp"
#include "platform/sdl/sdl_backend.hpp"

using namespace nr;

namespace {

std::unique_ptr<SdlBackend> headless() {
    SdlBackend::Options o;
    o.headless = true;
    o.assets = NR_ASSETS_DIR;
    return SdlBackend::create(o);
}

TEST(HeadlessBackend, RunsWithoutWindowOrSound) {
    auto b = headless();
    ASSERT_TRUE(b);
    Input input;
    EXPECT_TRUE(b->poll(input));
    EXPECT_FALSE(input.back_pressed);
    EXPECT_TRUE(input.presses.empty());
    EXPECT_TRUE(b->visible()) << "the loop must not pause headless";
    EXPECT_EQ(b->audio(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "headless needs no video subsystem";
    b->wait_event(1000);  // returns at once: nothing will ever arrive
}

// With default options the numbers fit a 540 x 960 window at scale 0.5: x is 270 - 300 * 0.5 = 120
// and y is 480 - 600 * 0.5 = 180.
TEST(HeadlessBackend, CanvasToWindowUsesTheNominalWindow) {
    auto b = headless();
    Vec2 p = b->canvas_to_window({-300, 600});
    EXPECT_NEAR(p.x, 120, 1e-3);
    EXPECT_NEAR(p.y, 180, 1e-3);
    SdlBackend::Options o;
    o.headless = true;
    o.assets = NR_ASSETS_DIR;
    o.window_width = 1000;
    o.window_height = 1000;
    Vec2 q = SdlBackend::create(o)->canvas_to_window({-540, 960});
    // Height limits a square window: 1000 / 1920 makes the canvas 562.5 wide, which leaves (1000 -
    // 562.5) / 2 = 218.75 on either side.
    EXPECT_NEAR(q.x, 218.75f, 1e-3);
    EXPECT_NEAR(q.y, 0, 1e-3);
}

TEST(WindowBackend, NoDisplayIsAClearErrorNamingHeadless) {
    // The hint has to be in place before create, because SDL picks its driver when the video
    // subsystem starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no_such_video_driver");
    SdlBackend::Options o;
    o.assets = NR_ASSETS_DIR;
    try {
        auto b = SdlBackend::create(o);
        ADD_FAILURE() << "a window opened with no video driver";
    } catch (const BackendError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("cannot open a window"), std::string::npos) << what;
        EXPECT_NE(what.find("--headless"), std::string::npos) << what;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // A failed create must not leave the video subsystem running for later tests.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

struct LanguageCase {
    const char* lang;  // LANG; null: unset
    const char* expected;
};

class SystemLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemLanguage, FirstPreferredLanguageLowerCase) {
    const auto& c = GetParam();
    // The values are copied because setenv may invalidate what getenv returned. The flags tell an
    // unset variable from an empty one.
    std::string saved_lang = std::getenv("LANG") ? std::getenv("LANG") : "";
    bool had_lang = std::getenv("LANG") != nullptr;
    std::string saved_language = std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "";
    bool had_language = std::getenv("LANGUAGE") != nullptr;
    // LANGUAGE could otherwise supply the answer for cases such as C, where the expected result is
    // the fallback en.
    unsetenv("LANGUAGE");
    if (c.lang)
        setenv("LANG", c.lang, 1);
    else
        unsetenv("LANG");
    EXPECT_EQ(headless()->system_language(), c.expected);
    if (had_lang) setenv("LANG", saved_lang.c_str(), 1); else unsetenv("LANG");
    if (had_language) setenv("LANGUAGE", saved_language.c_str(), 1);
}

INSTANTIATE_TEST_SUITE_P(Locales, SystemLanguage,
                         ::testing::Values(LanguageCase{"ko_KR.UTF-8", "ko"}, LanguageCase{"fr_FR", "fr"},
                                           LanguageCase{"DE_de.UTF-8", "de"}, LanguageCase{"C", "en"},
                                           LanguageCase{nullptr, "en"}));

}  // namespace
