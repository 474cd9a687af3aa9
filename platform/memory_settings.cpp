#include "platform/memory_settings.hpp"

#include <algorithm>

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

// Typed, so that the value reaches the map as it came: a variant built for the call and read
// back at once stalled every write on its way through memory.
template <class T>
void MemorySettings::write(std::string_view key, T value) {
    if (Map::value_type* last = last_.find(key)) {
        last->second = value;
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = value;
    else
        it = values_.emplace(std::string(key), value).first;
    last_.remember(&*it);
}

std::vector<StoredValue> MemorySettings::entries() const {
    std::vector<StoredValue> all;
    all.reserve(values_.size());
    for (const auto& [key, value] : values_) all.push_back({key, value});
    std::sort(all.begin(), all.end(), [](const StoredValue& a, const StoredValue& b) { return a.key < b.key; });
    return all;
}

}  // namespace nr
