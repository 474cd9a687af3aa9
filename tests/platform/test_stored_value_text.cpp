// Settings kept as text (the browser's local storage) read back what was written, and tampered
// texts are read with the guards of the desktop store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/stored_value_text.hpp"

namespace {

using nr::parse_stored_value;
using nr::stored_value_text;
using nr::StoredNumber;

// The values go to the edges of both types: the int limits, negative zero, 1e-40f (a subnormal),
// the largest finite float and both infinities.
TEST(StoredValueText, WrittenValuesReadBackExactly) {
    const float inf = std::numeric_limits<float>::infinity();
    for (StoredNumber v : {StoredNumber{400}, StoredNumber{-7}, StoredNumber{std::numeric_limits<int>::max()},
                          StoredNumber{std::numeric_limits<int>::min()}, StoredNumber{0.6f}, StoredNumber{-0.0f},
                          StoredNumber{1e-40f}, StoredNumber{3.4028235e38f}, StoredNumber{inf}, StoredNumber{-inf}}) {
        const auto back = parse_stored_value(stored_value_text(v));
        ASSERT_TRUE(back) << stored_value_text(v);
        // The kind must survive as well as the value. Stopping here on a mismatch keeps the
        // std::get calls below from throwing on the wrong alternative.
        ASSERT_EQ(back->index(), v.index()) << stored_value_text(v);
        // Signs are compared separately because -0.0f == 0.0f, so the equality check alone would
        // pass a lost minus.
        if (v.index() == 0) EXPECT_EQ(std::get<int>(*back), std::get<int>(v));
        else EXPECT_EQ(std::signbit(std::get<float>(*back)), std::signbit(std::get<float>(v)));
        if (v.index() == 1) EXPECT_EQ(std::get<float>(*back), std::get<float>(v)) << stored_value_text(v);
    }
    EXPECT_EQ(stored_value_text(400), "int:400");
    EXPECT_EQ(stored_value_text(0.6f), "float:0.6");
    // NaN is unequal even to itself, so it cannot go through the loop's equality check.
    const auto nan = parse_stored_value(stored_value_text(std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(std::get<float>(*nan)));
}

TEST(StoredValueText, TamperedTextsAreClampedOrRefused) {
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        std::optional<StoredNumber> want;
    };
    // Well-formed numbers out of range are clamped: 2147483648 is one past the int maximum and
    // gives that maximum, while 1e39 overflows a float to infinity. Texts with a wrong prefix, a
    // space, a plus sign or trailing characters give no value.
    const Case cases[] = {
        {"int:2147483648", max},         {"int:-2147483649", min},     {"int:99999999999999999999999", max},
        {"int:-99999999999999999999999", min}, {"float:1e39", inf},   {"float:-1e39", -inf},
        {"float:1e-400", 0.0f},          {"float:1e400", inf},          {"float:7", 7.0f},
        {"int:", std::nullopt},          {"int:1.5", std::nullopt},     {"int: 4", std::nullopt},
        {"int:+4", std::nullopt},        {"int:4x", std::nullopt},      {"float:", std::nullopt},
        {"float:abc", std::nullopt},     {"float:1e", std::nullopt},    {"400", std::nullopt},
        {"", std::nullopt},              {"double:1", std::nullopt},    {"INT:4", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parse_stored_value(c.text);
        // Once both sides agree on having a value, a present result guarantees that c.want can be
        // dereferenced below.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) EXPECT_EQ(*got, *c.want) << c.text;
    }
}

}  // namespace
