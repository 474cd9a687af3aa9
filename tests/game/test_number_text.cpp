#include "game/data/number_text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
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
