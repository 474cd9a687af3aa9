/*
 * Checks the caching of rendered text and of open fonts, drawing through a software renderer into
 * a 64 by 64 surface. Each test builds its own TextCache over the fixture's renderer and fonts,
 * then compares texture handles, entry counts and sizes to tell a reused entry from a new one. The
 * last test uses the FontCache alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/font_cache.hpp"
#include "platform/sdl/text_cache.hpp"

using namespace nr;

namespace {

// Text textures on a small software target: no window involved.
struct TextCacheTest : ::testing::Test {
    // Members are initialised in order, so the surface exists before the renderer that draws into
    // it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    FontCache fonts{std::filesystem::path(NR_ASSETS_DIR) / "fonts" / "NanumGothic.ttf"};
    // The renderer goes first because it still refers to the surface. A test's TextCache is local
    // to the test body, so it is already gone by then.
    ~TextCacheTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST_F(TextCacheTest, KeepsAtMostItsCapacityDroppingTheLeastRecentlyUsed) {
    TextCache cache(renderer, fonts, 2);
    const Color w{255, 255, 255, 255};
    const TextTexture* a = cache.get("a", 20, w, false, 0, TextAlign::Center);
    ASSERT_NE(a, nullptr);
    // The texture handle is kept, not just the entry pointer, so the later lookups can be compared
    // with it.
    SDL_Texture* a_tex = a->texture;
    ASSERT_NE(cache.get("b", 20, w, false, 0, TextAlign::Center), nullptr);
    // Besides checking the hit, this lookup makes "a" newer than "b", which decides what the full
    // cache of two drops next.
    EXPECT_EQ(cache.get("a", 20, w, false, 0, TextAlign::Center)->texture, a_tex) << "a hit reuses the texture";
    ASSERT_NE(cache.get("c", 20, w, false, 0, TextAlign::Center), nullptr);  // drops "b", used longest ago
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get("a", 20, w, false, 0, TextAlign::Center)->texture, a_tex) << "a was kept";
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextCacheTest, EveryPartOfTheKeyMakesItsOwnTexture) {
    TextCache cache(renderer, fonts, 64);
    const Color w{255, 255, 255, 255};
    // This is the base key; each of the next five calls changes one part of it (size, colour,
    // outline flag, the number 10, alignment), which makes six entries.
    cache.get("Key", 20, w, false, 0, TextAlign::Center);
    cache.get("Key", 21, w, false, 0, TextAlign::Center);
    cache.get("Key", 20, {255, 0, 0, 255}, false, 0, TextAlign::Center);
    cache.get("Key", 20, w, true, 0, TextAlign::Center);
    cache.get("Key", 20, w, false, 10, TextAlign::Center);
    cache.get("Key", 20, w, false, 0, TextAlign::Left);
    EXPECT_EQ(cache.size(), 6u);
    cache.get("Key", 20, {255, 255, 255, 40}, false, 0, TextAlign::Center);
    EXPECT_EQ(cache.size(), 6u) << "alpha is applied when drawing, not baked in";
}

TEST_F(TextCacheTest, SizesFollowTheText) {
    TextCache cache(renderer, fonts);
    const Color w{255, 255, 255, 255};
    // The entries are copied by value, so the comparisons below do not depend on earlier pointers
    // staying valid after more lookups.
    const TextTexture one = *cache.get("Line", 40, w, false, 0, TextAlign::Center);
    const TextTexture two = *cache.get("Line\nLine", 40, w, false, 0, TextAlign::Center);
    const TextTexture outlined = *cache.get("Line", 40, w, true, 0, TextAlign::Center);
    EXPECT_EQ(two.width, one.width);
    // Integer arithmetic: with a one-line height of 40, two lines must be taller than 60.
    EXPECT_GT(two.height, one.height * 3 / 2);
    // The outline adds its width on both sides, hence twice in each dimension.
    const int o = TextCache::outline_width(40);
    EXPECT_EQ(outlined.width, one.width + 2 * o);
    EXPECT_EQ(outlined.height, one.height + 2 * o);
    EXPECT_EQ(cache.get("", 40, w, false, 0, TextAlign::Center), nullptr);
}

TEST_F(TextCacheTest, FontCacheTrimsWhenManySizesAreOpen) {
    // Sizes 10 to 59 are 50 fonts, and the count below shows that get() itself closed none of
    // them.
    for (int px = 10; px < 60; ++px) ASSERT_NE(fonts.get(px), nullptr);
    EXPECT_EQ(fonts.open_count(), 50u);
    fonts.trim();
    EXPECT_EQ(fonts.open_count(), 0u);
    EXPECT_NE(fonts.get(12), nullptr) << "fonts open again on demand";
}

}  // namespace
