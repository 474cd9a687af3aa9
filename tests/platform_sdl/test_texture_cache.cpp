/*
 * Checks that a TextureCache reuses its textures and that a missing picture is logged once per
 * path. Two caches on separate renderers share the fixture's set of reported paths, which is what
 * keeps the second one from logging the same path again. Log lines are counted after clearing the
 * shared debug log.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "platform/debug_log.hpp"
#include "platform/sdl/texture_cache.hpp"

using namespace nr;

namespace {

// Matches any line in which the text is followed by this path, so a path that begins with another
// one would be counted for both.
long missing_lines(const std::string& path) {
    return std::count_if(debug_log_lines().begin(), debug_log_lines().end(), [&](const std::string& l) {
        return l.find("missing picture " + path) != std::string::npos;
    });
}

// Two software targets, as a window renderer and a screenshot canvas would be.
struct TextureCacheTest : ::testing::Test {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* one = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* surface2 = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* two = SDL_CreateSoftwareRenderer(surface2);
    // Handed to each cache by the tests and declared in the fixture, so it outlives the caches
    // local to a test body.
    std::unordered_set<std::string> reported;
    // Each renderer is destroyed before the surface it draws into.
    ~TextureCacheTest() override {
        SDL_DestroyRenderer(one);
        SDL_DestroyRenderer(two);
        SDL_FreeSurface(surface);
        SDL_FreeSurface(surface2);
    }
};

TEST_F(TextureCacheTest, MissingPathIsLoggedOnceAcrossRenderersAndReloads) {
    clear_debug_log();
    TextureCache a(one, NR_ASSETS_DIR, reported), b(two, NR_ASSETS_DIR, reported);
    bool missing = false;
    // A missing picture still yields a texture that can be drawn; the flag, not a null pointer,
    // tells the caller.
    EXPECT_NE(a.picture(Picture{1}, "Image/Test/Gone", missing), nullptr);
    EXPECT_TRUE(missing);
    // The count of 1 below also requires that clearing the textures does not forget which paths
    // were reported.
    a.clear();  // as after a lost device: loads again
    EXPECT_NE(a.picture(Picture{1}, "Image/Test/Gone", missing), nullptr);
    EXPECT_NE(b.picture(Picture{1}, "Image/Test/Gone", missing), nullptr);
    EXPECT_TRUE(missing);
    EXPECT_EQ(missing_lines("Image/Test/Gone"), 1);
    b.picture(Picture{2}, "Image/Test/AlsoGone", missing);
    EXPECT_EQ(missing_lines("Image/Test/AlsoGone"), 1) << "each path gets its own line";
}

TEST_F(TextureCacheTest, SamePictureGivesTheSameTexture) {
    TextureCache a(one, NR_ASSETS_DIR, reported);
    bool missing = true;
    SDL_Texture* white = a.white();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(a.white(), white);
    SDL_Texture* first = a.picture(Picture{3}, "Image/Test/Gone", missing);
    // Reuse holds for a missing picture too: the second lookup returns the same texture.
    EXPECT_EQ(a.picture(Picture{3}, "Image/Test/Gone", missing), first);
}

}  // namespace
