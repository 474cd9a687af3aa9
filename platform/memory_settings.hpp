#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/last_written.hpp"
#include "platform/settings.hpp"

namespace nr {

/// Settings kept in memory only: for tests and for runs that must not touch the disk.
class MemorySettings : public Settings {
public:
    int get_int(std::string_view key, int def = 0) const override;
    void set_int(std::string_view key, int value) override;
    float get_float(std::string_view key, float def = 0.0f) const override;
    void set_float(std::string_view key, float value) override;
    std::vector<StoredValue> entries() const override;
    /// Number of keys stored (for tests).
    std::size_t size() const { return values_.size(); }

private:
    // Looked up by string_view without making a string: reads and unchanged writes allocate nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>{}(k); }
    };
    using Value = std::variant<int, float>;
    template <class T>
    void write(std::string_view key, T value);
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    Map values_;
    LastWritten<Map::value_type> last_;
};

}  // namespace nr
