#include "platform/memory_settings.hpp"

namespace nr {

int MemorySettings::get_int(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

void MemorySettings::set_int(std::string_view key, int value) { write(key, value); }

float MemorySettings::get_float(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

void MemorySettings::set_float(std::string_view key, float value) { write(key, value); }

void MemorySettings::write(std::string_view key, Value value) {
    if (auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
}

}  // namespace nr
