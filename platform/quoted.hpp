#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace nr {

/// Longest part of a bad input an error message shows.
inline constexpr std::size_t kQuotedMax = 200;

/// `text` in double quotes for an error message: at most `max` characters of it (then "..." and
/// the whole length in bytes), with line breaks, tabs, control bytes and bytes that are not
/// UTF-8 written as escapes (\n, \t, \xNN), so a message stays one readable line whatever the
/// input holds.
std::string quoted(std::string_view text, std::size_t max = kQuotedMax);

/// Like `quoted`, without the quotes (and leaving quote marks and backslashes as they are): for a
/// line echoed back, such as a script's step.
std::string printable(std::string_view text, std::size_t max = kQuotedMax);

}  // namespace nr
