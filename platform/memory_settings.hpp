#pragma once
#include <string>
#include <unordered_map>
#include <variant>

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
    std::unordered_map<std::string, std::variant<int, float>> values_;
};

}  // namespace nr
