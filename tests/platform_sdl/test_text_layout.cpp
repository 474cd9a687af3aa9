#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/text_layout.hpp"

using namespace nr;

namespace {

// Ten pixels for every character (UTF-8 continuation bytes take no room).
int ten_per_char(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a character, so a three-byte Hangul syllable counts once
    // and measures 10.
    int n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n * 10;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct LayoutCase {
    const char* name;
    std::string text;
    int max_width;
    std::vector<std::string> lines;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, Lines) {
    const auto& c = GetParam();
    EXPECT_EQ(layout_lines(c.text, c.max_width, ten_per_char), c.lines);
}

// In wraps_at_spaces, "one two" is 70 wide and adding " three" makes 130, over 90, so the line
// breaks there; the space at the break is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"fits", "hello", 100, {"hello"}}, LayoutCase{"exactly_fits", "0123456789", 100, {"0123456789"}},
        LayoutCase{"newlines_always_break", "a\nb\n\nc", 100, {"a", "b", "", "c"}},
        LayoutCase{"trailing_newline", "a\n", 100, {"a", ""}},
        LayoutCase{"wraps_at_spaces", "one two three four", 90, {"one two", "three", "four"}},
        LayoutCase{"long_word_breaks_between_chars", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        LayoutCase{"long_word_after_a_short_one", "ab cdefghij k", 40, {"ab", "cdef", "ghij", "k"}},
        LayoutCase{"hangul_breaks_on_characters", "가나다라마바", 30, {"가나다", "라마바"}},
        LayoutCase{"no_wrap_when_width_is_zero", "one two three four", 0, {"one two three four"}},
        LayoutCase{"wrap_inside_each_line", "aaa bbb\nccc ddd", 50, {"aaa", "bbb", "ccc", "ddd"}},
        LayoutCase{"empty", "", 100, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Width 10 leaves room for a single character, which forces breaks inside words.
TEST(LayoutWidth, NoLineIsWiderThanTheLimitUnlessOneCharacterIs) {
    const std::string text = "The quick brown fox jumps over the lazy dog 빠른 갈색 여우가 게으른 개를 뛰어넘는다";
    for (int width : {10, 25, 60, 95, 200}) {
        for (const auto& line : layout_lines(text, width, ten_per_char))
            EXPECT_LE(ten_per_char(line), std::max(width, 10)) << "width " << width << ": \"" << line << "\"";
    }
}

}  // namespace
