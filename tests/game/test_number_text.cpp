#include "game/data/number_text.hpp"
#include "game/data/same_text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/label.hpp"

namespace {

struct Case {
    const char* before;
    const char* prefix;
    int value;
    const char* after;
};

}  // namespace

// A counter label ends up showing the prefix and the number, whatever it showed before; a label
// that already shows them keeps its text (and its buffer) untouched.
TEST(ShowNumber, ShowsPrefixAndNumberWhateverWasShownBefore) {
    const std::vector<Case> cases = {
        {"", "", 0, "0"},
        {"0", "", 0, "0"},
        {"238", "", 238, "238"},
        {"238", "", 239, "239"},
        {"2380", "", 238, "238"},
        {"38", "", 238, "238"},
        {"1238", "", 238, "238"},
        {"-60", "", -60, "-60"},
        {"60", "", -60, "-60"},
        {"-60", "", 60, "60"},
        {"--60", "", -60, "-60"},
        {"-2147483648", "", INT_MIN, "-2147483648"},
        {"2147483648", "", INT_MIN, "-2147483648"},
        {"2147483647", "", INT_MAX, "2147483647"},
        {"10", "", 10, "10"},
        {"1", "", 10, "10"},
        {"100", "", 100, "100"},
        {"1000", "", 100, "100"},
        {"00", "", 100, "100"},
        {"109", "", 100, "100"},
        {"248", "", 238, "238"},
        {"1234567", "", 1234567, "1234567"},
        {"1244567", "", 1234567, "1234567"},
        {"2234567", "", 1234567, "1234567"},
        {"9", "", 99, "99"},
        {"Enemy  12", "Enemy  ", 12, "Enemy  12"},
        {"Enemy  12", "Enemy  ", 2, "Enemy  2"},
        {"Enemy 12", "Enemy  ", 12, "Enemy  12"},
        {"enemy  12", "Enemy  ", 12, "Enemy  12"},
        {"Enemy  -3", "Enemy  ", 3, "Enemy  3"},
        {"Enemy  3", "Enemy  ", -3, "Enemy  -3"},
        {"12", "Enemy  ", 12, "Enemy  12"},
        {"Lv123", "Lv1", 23, "Lv123"},
        {"Lv123", "Lv12", 3, "Lv123"},
        {"Lv123", "Lv1", 3, "Lv13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " | " + c.prefix + " | " + std::to_string(c.value));
        nr::Label label;
        label.text = c.before;
        const void* buffer = label.text.data();
        nr::show_number(&label, c.prefix, c.value);
        EXPECT_EQ(label.text, c.after);
        if (std::string(c.before) == c.after) EXPECT_EQ(label.text.data(), buffer);
    }
    nr::show_number(nullptr, "", 5);  // no label: nothing happens
}

// A counter shown through ShownCounter holds what show_number would have written at every step,
// also when its label was rewritten by someone else, another label is shown, or there is none.
TEST(ShownCounter, ShowsWhatShowNumberWouldAtEveryStep) {
    struct Step {
        int label;             // 0 or 1; -1: no label
        const char* rewrite;   // written into the label first by someone else (null: nothing)
        int value;
    };
    const std::vector<Step> steps = {
        {0, "", 400},     {0, nullptr, 400}, {0, nullptr, 410},  {0, "410 ", 410}, {0, "41", 410},
        {0, "999", 410},  {1, nullptr, 410}, {0, nullptr, 410},  {1, "410", 410},  {-1, nullptr, 410},
        {0, nullptr, 410}, {0, nullptr, -5}, {0, "-5", -5},      {0, nullptr, INT_MIN}, {0, "", INT_MIN},
    };
    nr::Label shown[2], expected[2];
    nr::ShownCounter counter;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (s.label >= 0 && s.rewrite) {
            shown[s.label].text = s.rewrite;
            expected[s.label].text = s.rewrite;
        }
        counter.show(s.label >= 0 ? &shown[s.label] : nullptr, s.value);
        nr::show_number(s.label >= 0 ? &expected[s.label] : nullptr, "", s.value);
        EXPECT_EQ(shown[0].text, expected[0].text);
        EXPECT_EQ(shown[1].text, expected[1].text);
    }
}

// same_text() answers as == does for every length around its word sizes, wherever the texts
// differ: the first, a middle and the last byte, and the bytes its words overlap at the end.
TEST(SameText, AgreesWithEqualityAtEveryLengthAndEveryDifferingByte) {
    const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (std::size_t n = 0; n <= 26; ++n) {
        // Copies in buffers of their own, cut from the middle of longer texts: the bytes just
        // outside the two differ, and must not count.
        const std::string a_buf = "<" + source.substr(3, n) + ">";
        const std::string b_buf = "[" + source.substr(3, n) + "]";
        const std::string_view a(a_buf.data() + 1, n), b(b_buf.data() + 1, n);
        EXPECT_TRUE(nr::same_text(a, b)) << n;
        for (std::size_t i = 0; i < n; ++i) {
            std::string c_buf = b_buf;
            c_buf[1 + i] = '#';
            const std::string_view c(c_buf.data() + 1, n);
            EXPECT_FALSE(nr::same_text(a, c)) << "length " << n << ", byte " << i;
            EXPECT_FALSE(nr::same_text(c, a)) << "length " << n << ", byte " << i;
        }
        if (n > 0) {
            EXPECT_FALSE(nr::same_text(a, b.substr(0, n - 1))) << n;
        }
    }
}
