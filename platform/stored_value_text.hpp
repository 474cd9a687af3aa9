#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace nr {

// One stored setting's value as text, for stores that hold only strings (a browser's local
// storage): "int:400", "float:0.6", written with the shortest text that reads back as the same value.

/// A stored value with its type.
using StoredNumber = std::variant<int, float>;

/// The text form of `value`.
std::string stored_value_text(const StoredNumber& value);

/// Reads a text written by stored_value_text with the guards of the desktop store: integers
/// beyond 32 bits are clamped, floats beyond the float range become infinities, "nan" and "inf"
/// are kept; anything else (another type word, no number, junk after it) gives nullopt.
std::optional<StoredNumber> parse_stored_value(std::string_view text);

}  // namespace nr
