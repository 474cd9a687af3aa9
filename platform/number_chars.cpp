#include "platform/number_chars.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libstdc++ announces its floating-point to_chars / from_chars with this macro; libc++ 14 has
// none and takes the printf / strtod path below.
#if defined(__cpp_lib_to_chars)
#define NR_STD_FLOAT_CHARS 1
#else
#define NR_STD_FLOAT_CHARS 0
#endif

namespace nr {

namespace {

// printf and strtod read the C locale's decimal point; the game never changes it from "C",
// but a dot is put back in case a library did.
void dot_decimal_point(char* text) {
    for (char* c = text; *c; ++c)
        if (*c == ',') *c = '.';
}

std::to_chars_result copy_out(char* first, char* last, const char* text) {
    const std::size_t n = std::strlen(text);
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

// The shortest digits that read back as `v`, written plain or with an exponent, whichever is
// shorter (plain when both are as long), and non-finite values spelt as std::to_chars spells them.
template <typename T>
std::to_chars_result shortest(char* first, char* last, T v, int max_digits) {
    if (std::isnan(v)) return copy_out(first, last, std::signbit(v) ? "-nan" : "nan");
    if (std::isinf(v)) return copy_out(first, last, v < 0 ? "-inf" : "inf");
    char sci[64] = {};
    for (int digits = 1; digits <= max_digits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
        dot_decimal_point(sci);
        if (static_cast<T>(std::strtod(sci, nullptr)) == v) break;
    }
    // sci is "-d.ddde-XX": split it into sign, digits and exponent.
    std::string text(sci);
    const bool negative = text[0] == '-';
    const std::size_t e_at = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e_at; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + e_at + 1);
    std::string plain = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent >= 0) {
        if (exponent + 1 >= n) {
            // A whole number is written with all its exact digits, not the short ones padded
            // with zeros; both have the same length.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
            plain = whole;
        } else {
            plain += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                     digits.substr(static_cast<std::size_t>(exponent + 1));
        }
    } else {
        plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // std::to_chars writes 0 as "0" and -0 as "-0"; the digits above are then just "0".
    return copy_out(first, last, plain.size() <= text.size() ? plain.c_str() : text.c_str());
}

}  // namespace

namespace detail {

std::to_chars_result fallback_double_to_chars(char* first, char* last, double v) { return shortest(first, last, v, 17); }

std::to_chars_result fallback_float_to_chars(char* first, char* last, float v) { return shortest(first, last, v, 9); }

std::to_chars_result fallback_float_to_chars_general(char* first, char* last, float v, int precision) {
    if (std::isnan(v)) return copy_out(first, last, std::signbit(v) ? "-nan" : "nan");
    if (std::isinf(v)) return copy_out(first, last, v < 0 ? "-inf" : "inf");
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(v));
    dot_decimal_point(text);
    return copy_out(first, last, text);
}

template <typename T, typename Parse>
std::from_chars_result from_chars_by(const char* first, const char* last, T& out, Parse parse) {
    // std::from_chars takes no blanks, no '+' and no hexadecimal without being asked; strtod
    // takes all three, so they are turned away first.
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    const char* digits = first + (*first == '-' ? 1 : 0);
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        out = *first == '-' ? T(-0.0) : T(0.0);  // std::from_chars reads the "0" and stops at the 'x'
        return {digits + 1, std::errc()};
    }
    const std::string text(first, last);
    errno = 0;
    char* end = nullptr;
    const T v = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(v) || v == T(0))) return {stop, std::errc::result_out_of_range};
    out = v;
    return {stop, std::errc()};
}

std::from_chars_result fallback_double_from_chars(const char* first, const char* last, double& out) {
    return from_chars_by(first, last, out, [](const char* s, char** e) { return std::strtod(s, e); });
}

std::from_chars_result fallback_float_from_chars(const char* first, const char* last, float& out) {
    return from_chars_by(first, last, out, [](const char* s, char** e) { return std::strtof(s, e); });
}

}  // namespace detail

std::to_chars_result double_to_chars(char* first, char* last, double v) {
#if NR_STD_FLOAT_CHARS
    return std::to_chars(first, last, v);
#else
    return detail::fallback_double_to_chars(first, last, v);
#endif
}

std::to_chars_result float_to_chars(char* first, char* last, float v) {
#if NR_STD_FLOAT_CHARS
    return std::to_chars(first, last, v);
#else
    return detail::fallback_float_to_chars(first, last, v);
#endif
}

std::to_chars_result float_to_chars_general(char* first, char* last, float v, int precision) {
#if NR_STD_FLOAT_CHARS
    return std::to_chars(first, last, v, std::chars_format::general, precision);
#else
    return detail::fallback_float_to_chars_general(first, last, v, precision);
#endif
}

std::from_chars_result double_from_chars(const char* first, const char* last, double& out) {
#if NR_STD_FLOAT_CHARS
    return std::from_chars(first, last, out);
#else
    return detail::fallback_double_from_chars(first, last, out);
#endif
}

std::from_chars_result float_from_chars(const char* first, const char* last, float& out) {
#if NR_STD_FLOAT_CHARS
    return std::from_chars(first, last, out);
#else
    return detail::fallback_float_from_chars(first, last, out);
#endif
}

}  // namespace nr
