#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nr {

/// A JSON document as the map checker reads it: a small tree built in one pass of the library's
/// event parser, with an object's members kept in one vector beside their keys. Reading a map
/// this way allocates a few times per object instead of a few times per value, as the library's
/// own document does. Answers as that document would: the same type names, the last of two
/// equal keys wins, whole numbers count as numbers.
class MapJson {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    /// The document in `text`, or nothing when it is not valid JSON (the caller finds out why).
    static std::optional<MapJson> parse(std::string_view text);

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_object() const { return kind_ == Kind::Object; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_number() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
    bool is_number_integer() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    /// "null", "boolean", "number", "string", "array" or "object".
    const char* type_name() const;

    /// A number as a double (a whole number converted).
    double number() const;
    /// A whole number (an unsigned one above the range wraps, as the library's get<long long>() does).
    long long integer() const;
    /// The text of a string.
    const std::string& text() const { return text_; }

    /// The member `key` of an object, or null when it has none (or is no object).
    const MapJson* find(std::string_view key) const;
    /// Elements of an array, members of an object.
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// Element `i` of an array.
    const MapJson& operator[](std::size_t i) const { return items_[i]; }

private:
    friend class MapJsonBuilder;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    union {
        double float_;
        std::int64_t integer_;
        std::uint64_t unsigned_ = 0;
    };
    std::string text_;            // a string's text
    std::string key_;             // a member's key in its object
    std::vector<MapJson> items_;  // an array's elements or an object's members
};

}  // namespace nr
