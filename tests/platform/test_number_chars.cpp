// The printf / strtod number forms that the web build uses must write and read exactly what the
// standard calls do, so the same scenario, map and label texts come out on both builds.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/number_chars.hpp"

namespace {

// Returns just the characters up to end, as to_chars writes no terminating zero. 64 bytes leave
// ample room for the shortest form of a double, which needs at most 24.
template <typename T, typename Fn>
std::string text_of(Fn fn, T v) {
    char buf[64];
    auto [end, ec] = fn(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc()) << v;
    return std::string(buf, end);
}

// std::to_chars is overloaded, so its bare name can't deduce Fn; the cast selects the one overload
// for this type.
std::string std_text(double v) { return text_of(static_cast<std::to_chars_result (*)(char*, char*, double)>(std::to_chars), v); }
std::string std_text(float v) { return text_of(static_cast<std::to_chars_result (*)(char*, char*, float)>(std::to_chars), v); }
std::string ours(double v) { return text_of(nr::detail::fallback_double_to_chars, v); }
std::string ours(float v) { return text_of(nr::detail::fallback_float_to_chars, v); }

// Mixes both signed zeros, whose texts differ, with the limits of the type: 5e-324 is the smallest
// subnormal, 2.2250738585072014e-308 the smallest normal and 1.7976931348623157e308 the largest
// finite value. The powers of ten around 1e22 matter because it is the last one a double holds
// exactly.
const std::vector<double> kDoubles = {
    0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.5, 100.0, 1200.0, 1e20, 1e21, 1e22, 1e23, 123456789012345678.0,
    0.0001, 0.00001, 1e-7, 3.14159, -2.75, 540.0, 960.5, 1.0 / 3.0, 5e-324, 1.7976931348623157e308,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 2.2250738585072014e-308};

TEST(NumberChars, ShortestDoubleMatchesTheStandardCall) {
    for (double v : kDoubles) EXPECT_EQ(ours(v), std_text(v)) << "value " << v;
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values, so that all exponents and signs turn up,
        // subnormals included. The fixed seed gives the same sequence on each run, and a failure
        // can be repeated from the printed bits.
        const double v = std::bit_cast<double>(rng());
        if (std::isnan(v)) continue;
        ASSERT_EQ(ours(v), std_text(v)) << "bits " << std::bit_cast<std::uint64_t>(v);
    }
    // Values the game meets: positions in half units, timers, prices.
    for (int i = -4000; i <= 4000; ++i) ASSERT_EQ(ours(i / 4.0), std_text(i / 4.0));
}

TEST(NumberChars, ShortestFloatMatchesTheStandardCall) {
    for (double d : kDoubles) {
        const float v = static_cast<float>(d);
        EXPECT_EQ(ours(v), std_text(v)) << "value " << v;
    }
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isnan(v)) continue;
        ASSERT_EQ(ours(v), std_text(v)) << "bits " << std::bit_cast<std::uint32_t>(v);
    }
    for (int i = 0; i <= 100; ++i) ASSERT_EQ(ours(i * 0.1f), std_text(i * 0.1f));
}

TEST(NumberChars, GeneralSevenDigitsMatchesTheStandardCall) {
    // Seven digits is the boundary here: 1234567 still prints in full, while 12345678 needs eight
    // and becomes 1.234568e+07. At the small end 0.0001 stays fixed and 1e-5 turns into 1e-05.
    std::vector<float> values = {0.0f, -0.0f, 0.6f, 2.1f, 1.5f, 1234567.0f, 12345678.0f, 1e-5f, 0.0001f,
                                 3.4028235e38f, 1.17549435e-38f, -7.25f, std::numeric_limits<float>::infinity()};
    std::mt19937 rng(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isnan(v)) values.push_back(v);
    }
    for (float v : values) {
        char a[64], b[64];
        auto ra = nr::detail::fallback_float_to_chars_general(a, a + sizeof a, v, 7);
        auto rb = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 7);
        ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << "value " << v;
    }
}

TEST(NumberChars, TooSmallABufferIsReported) {
    // Three characters hold neither "3.14159" nor "1234.5".
    char buf[3];
    EXPECT_EQ(nr::detail::fallback_double_to_chars(buf, buf + sizeof buf, 3.14159).ec, std::errc::value_too_large);
    EXPECT_EQ(nr::detail::fallback_float_to_chars_general(buf, buf + sizeof buf, 1234.5f, 7).ec,
              std::errc::value_too_large);
}

// Some texts separate the two types: 1e39 fits a double but overflows a float, and 16777217 (2^24
// + 1) reads as 16777216 in a float. Others pin down from_chars rules: leading spaces and "+" are
// refused, "0x10" reads as 0 and stops at the x, and "1e" reads as 1 and stops before the e.
const std::vector<std::string> kTexts = {
    "0",   "1",     "-1",   "1.5",  "  2",  "+3",   "0x10", "-0x1p3", "1e5",  "1e400", "-1e400", "1e-400",
    "inf", "-inf",  "nan",  ".5",   "5.",   "1.2.3", "abc", "",       "-",    "1e",    "2.5x",   "infinity",
    "0.1", "3.14159e+02", "1E3", "-0", "00012", "1e39", "-1e39", "1e-40", "1e-50", "3.4028235e+38",
    "0.6", "16777217", "7.038531e-26"};

template <typename T, typename Ours>
void reads_as_the_standard_call(Ours ours) {
    for (const std::string& in : kTexts) {
        // A marker that no text in the list spells, so an untouched output can be told from a
        // written one.
        T a = T(-99), b = T(-99);
        const char* first = in.data();
        const char* last = in.data() + in.size();
        auto ra = ours(first, last, a);
        auto rb = std::from_chars(first, last, b);
        EXPECT_EQ(ra.ec, rb.ec) << '"' << in << '"';
        // Compares how much was consumed: "2.5x" and "1.2.3" must both stop after three
        // characters.
        EXPECT_EQ(ra.ptr - first, rb.ptr - first) << '"' << in << '"';
        // NaN never equals itself, so it is left to the next check.
        if (rb.ec == std::errc() && !std::isnan(b)) EXPECT_EQ(a, b) << '"' << in << '"';
        if (rb.ec == std::errc() && std::isnan(b)) EXPECT_TRUE(std::isnan(a)) << '"' << in << '"';
        // Input that is no number must leave the output alone. Out-of-range results are exempt, so
        // for "1e400" just the error code and the end position are compared.
        if (rb.ec != std::errc() && rb.ec != std::errc::result_out_of_range) EXPECT_EQ(a, T(-99)) << '"' << in << '"';
    }
}

TEST(NumberChars, ReadingMatchesTheStandardCall) {
    reads_as_the_standard_call<double>(nr::detail::fallback_double_from_chars);
    reads_as_the_standard_call<float>(nr::detail::fallback_float_from_chars);
}

TEST(NumberChars, ShortestFloatTextsReadBackExactly) {
    std::mt19937 rng(5);
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(v)) continue;
        const std::string text = ours(v);
        float back = 0.0f;
        auto r = nr::detail::fallback_float_from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        // Compares bits because 0.0f == -0.0f holds, and a lost sign would otherwise pass.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
    }
}

}  // namespace
