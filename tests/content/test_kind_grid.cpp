/*
 * Checks the layout function that turns a kind's index, the number of kinds, the pitch and the
 * area into a centre position and a scale: one exact layout first, then fit and spacing for many
 * counts.
 */
#include "content/kind_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using nr::GridCell;
using nr::kind_grid_cell;

constexpr nr::Vec2 pitch{177.0f, 186.0f};
constexpr nr::Vec2 area{1070.0f, 380.0f};

// Eleven kinds: six on top, five below, each row centred, at full size.
TEST(KindGrid, ElevenKindsSitInTwoCentredRows) {
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const GridCell c = kind_grid_cell(i, 11, pitch, area);
        // Columns count from the row's middle: index 0 sits at -2.5 * 177 = -442.5, and index 6
        // starts the lower row at (6 - 8) * 177 = -354.
        const float want_x = i < 6 ? (static_cast<float>(i) - 2.5f) * 177.0f : (static_cast<float>(i) - 8.0f) * 177.0f;
        EXPECT_FLOAT_EQ(c.pos.x, want_x);
        EXPECT_FLOAT_EQ(c.pos.y, i < 6 ? 93.0f : -93.0f);
        EXPECT_FLOAT_EQ(c.scale, 1.0f);
    }
}

// However many kinds come, the cells stay inside the area and apart from each other.
TEST(KindGrid, AnyNumberOfKindsFitsTheArea) {
    for (std::size_t n : {1u, 2u, 6u, 12u, 13u, 20u, 40u}) {
        SCOPED_TRACE(n);
        for (std::size_t i = 0; i < n; ++i) {
            const GridCell c = kind_grid_cell(i, n, pitch, area);
            EXPECT_GT(c.scale, 0.0f);
            EXPECT_LE(c.scale, 1.0f);
            EXPECT_LE(std::abs(c.pos.x) + pitch.x * c.scale / 2.0f, area.x / 2.0f + 0.01f);
            EXPECT_LE(std::abs(c.pos.y) + pitch.y * c.scale / 2.0f, area.y / 2.0f + 0.01f);
            for (std::size_t j = 0; j < i; ++j) {
                const GridCell o = kind_grid_cell(j, n, pitch, area);
                // One axis is enough: neighbours in a row share their y and differ in x.
                const bool apart = std::abs(o.pos.x - c.pos.x) >= pitch.x * c.scale - 0.01f ||
                                   std::abs(o.pos.y - c.pos.y) >= pitch.y * c.scale - 0.01f;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }
    // Ten full cells would need 1770 of the 1070 width.
    EXPECT_LT(kind_grid_cell(0, 20, pitch, area).scale, 1.0f) << "ten to a row cannot keep full size";
}

}  // namespace
