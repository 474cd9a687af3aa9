/*
 * Checks the wave formulas, the random choice of monster levels and the conversion between levels
 * and names. A wave has level + 10 monsters and its send interval shrinks in steps. Monster levels
 * come from a half-open range computed from the wave level, with results above 49 drawn again or,
 * when none can be kept, clamped to 49. Fixed seeds make the runs repeatable.
 */
#include "game/match/wave_table.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "game/units/level_name.hpp"
#include "platform/random.hpp"

namespace {

// The levels that come out of many draws at level L.
std::set<int> drawn_levels(int level, int draws = 4000) {
    // The generator is created anew on each call, so the result depends only on the arguments and
    // not on the order of the tests.
    nr::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < draws; ++i) seen.insert(nr::draw_monster_level(random, level));
    return seen;
}

// Both ends are included, unlike the exclusive upper bound of the draw itself.
std::set<int> span(int lo, int hi) {
    std::set<int> s;
    for (int k = lo; k <= hi; ++k) s.insert(k);
    return s;
}

}  // namespace

TEST(WaveTable, TellingRows) {
    struct Row {
        int level;
        int monsters;
        float interval;
        int lowest, highest;  // monster levels that occur
    };
    // Pairs such as 29 and 30, 49 and 50, or 69 and 70 pin the exact level at which the interval
    // drops.
    const Row rows[] = {
        {1, 11, 1.0f, 1, 1},       {2, 12, 1.0f, 1, 1},       {3, 13, 1.0f, 1, 1},
        {4, 14, 1.0f, 2, 2},       {7, 17, 1.0f, 2, 2},       {12, 22, 1.0f, 4, 4},
        {15, 25, 1.0f, 4, 5},      {29, 39, 1.0f, 8, 9},      {30, 40, 0.8f, 8, 10},
        {49, 59, 0.8f, 13, 16},    {50, 60, 0.5f, 13, 16},    {69, 79, 0.5f, 18, 23},
        {70, 80, 0.35f, 18, 23},   {100, 110, 0.35f, 26, 33}, {150, 160, 0.35f, 38, 49},
        {195, 205, 0.35f, 49, 49},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(nr::wave_monster_count(r.level), r.monsters);
        EXPECT_FLOAT_EQ(nr::wave_send_interval(r.level), r.interval);
        EXPECT_EQ(drawn_levels(r.level), span(r.lowest, r.highest));
    }
}

TEST(WaveTable, DrawBoundsFollowTheIntegerDivisions) {
    struct Row {
        int level, lo, hi_exclusive;
    };
    // The rows fit level / 4 + 1 and level / 3 + 1 in integer division: 15 gives 4 and 6, so
    // levels 4 and 5 occur. At level 1 both bounds are 1, and the empty range yields 1.
    const Row rows[] = {{1, 1, 1}, {3, 1, 2}, {12, 4, 5}, {15, 4, 6}, {150, 38, 51}, {195, 49, 66}, {196, 50, 66}, {500, 126, 167}};
    for (const Row& r : rows) {
        nr::MonsterLevelBounds b = nr::monster_level_bounds(r.level);
        EXPECT_EQ(b.lo, r.lo) << r.level;
        EXPECT_EQ(b.hi_exclusive, r.hi_exclusive) << r.level;
    }
}

TEST(WaveTable, FromLevel196OnEveryMonsterIsLevel49) {
    // No draw can be kept there; the draw ends at once with the clamped level.
    for (int level : {196, 200, 500, 100000, INT_MAX - 10}) {
        // At 196 the lower bound is already 196 / 4 + 1 = 50, so redrawing until a level fits
        // would never end.
        EXPECT_EQ(drawn_levels(level, 50), span(49, 49)) << level;
    }
}

TEST(WaveTable, Level150RedrawsFiftyAndStillReaches49) {
    // 50 is inside the raw range at 150 but never comes out.
    std::set<int> seen = drawn_levels(150, 20000);
    // The raw range is 38 to 50. The set is sorted, so its last element is the highest level
    // drawn.
    EXPECT_EQ(*seen.rbegin(), 49);
    EXPECT_EQ(seen.count(50), 0u);
}

TEST(WaveTable, LevelsBelowOnePlayAsLevelOneMonsters) {
    for (int level : {0, -3, INT_MIN}) EXPECT_EQ(drawn_levels(level, 20), span(1, 1)) << level;
}

TEST(WaveTable, UsesTheSceneRandomOncePerKeptDraw) {
    // Where the whole range is below 50 a send takes exactly one number, so a seed replays a run.
    nr::Random a(11), b(11);
    // Both generators share a seed, and b takes the plain draw for level 100, from 26 up to but
    // not including 34. One extra number used by a would put the two out of step.
    for (int i = 0; i < 100; ++i) {
        int k = nr::draw_monster_level(a, 100);
        EXPECT_EQ(k, b.range(26, 34));
    }
}

TEST(LevelName, MatchesOnlyTheFortyNineLevelNames) {
    struct Row {
        const char* name;
        int level;
    };
    // 0 stands for no match. Only the exact spelling counts: a leading zero, other letter case or
    // a trailing blank is refused, as are numbers outside 1 to 49.
    const Row rows[] = {{"Lv1", 1},  {"Lv9", 9},   {"Lv10", 10}, {"Lv49", 49}, {"Lv50", 0},   {"Lv0", 0},
                        {"Lv07", 0}, {"lv7", 0},   {"LV7", 0},   {"Lv", 0},    {"Lv7 ", 0},   {"Lv-1", 0},
                        {"Lv100", 0}, {"Monster", 0}, {"", 0},    {"Lv4a", 0}};
    for (const Row& r : rows) EXPECT_EQ(nr::level_of_name(r.name), r.level) << '"' << r.name << '"';
    for (int k = 1; k <= nr::max_monster_level; ++k) EXPECT_EQ(nr::level_of_name(nr::level_name(k)), k);
    EXPECT_EQ(nr::level_name(7), "Lv7");
}
