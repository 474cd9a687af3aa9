#pragma once
#include <charconv>

// Floating-point number text without the locale, the same on every build.
//
// The standard library of the web build (libc++ 14) has std::to_chars / std::from_chars for
// integers only, so every float or double conversion goes through these. On the desktop they are
// the standard calls themselves, so the output there is exactly what std::to_chars gives.
//
// The same library also lacks std::jthread (and a page has no threads unless it is served with
// cross-origin isolation and built with -pthread): code that wants a worker thread should use
// std::thread joined in its owner's destructor, and keep a way to do the work on the frame
// thread for the web build.

namespace nr {

/// Shortest text that reads back as `v` (std::to_chars without a format).
std::to_chars_result double_to_chars(char* first, char* last, double v);
/// Shortest text that reads back as `v` (std::to_chars without a format).
std::to_chars_result float_to_chars(char* first, char* last, float v);
/// `v` in the general format with `precision` significant digits (printf's %g).
std::to_chars_result float_to_chars_general(char* first, char* last, float v, int precision);
/// Reads a decimal floating-point number the way std::from_chars does (no leading blanks or '+';
/// "inf" and "nan" accepted; out of range gives std::errc::result_out_of_range).
std::from_chars_result double_from_chars(const char* first, const char* last, double& out);
/// The same for a float, rounded once from the text (not through a double).
std::from_chars_result float_from_chars(const char* first, const char* last, float& out);

// [SECTION] The printf / strtod forms the web build uses; here so the desktop tests can hold them
// against the standard calls.
namespace detail {
/// printf / strtod form of double_to_chars.
std::to_chars_result fallback_double_to_chars(char* first, char* last, double v);
/// printf / strtod form of float_to_chars.
std::to_chars_result fallback_float_to_chars(char* first, char* last, float v);
/// printf form of float_to_chars_general.
std::to_chars_result fallback_float_to_chars_general(char* first, char* last, float v, int precision);
/// strtod form of double_from_chars.
std::from_chars_result fallback_double_from_chars(const char* first, const char* last, double& out);
/// strtof form of float_from_chars.
std::from_chars_result fallback_float_from_chars(const char* first, const char* last, float& out);
}  // namespace detail

}  // namespace nr
