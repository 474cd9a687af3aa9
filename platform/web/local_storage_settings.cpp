/*
 * Keeps settings in a memory cache in front of the browser's local storage. The constructor fills
 * the cache from the prefixed entries; getters and setters then work on the cache, and write()
 * notes changed keys in dirty_. flush() sends those keys to the browser and drops the ones it
 * accepted, so a value set but not flushed is lost with the page. read_stored() goes past the
 * cache to the storage itself. The JavaScript functions turn browser exceptions into 0, so
 * refusals arrive as ordinary return values.
 */
#include "platform/web/local_storage_settings.hpp"
#include "platform/bit_copy.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>

// The page's local storage. A browser may refuse it altogether (privacy settings, a sandboxed
// frame): then reading finds nothing and every write is refused, which the game shows as a
// failing save.
// clang-format off
EM_JS(int, nr_storage_count, (), {
    try { return window.localStorage.length; } catch (e) { return 0; }
});
EM_JS(char*, nr_storage_key, (int i), {
    try {
        var k = window.localStorage.key(i);
        // allocateUTF8 copies the string into the C heap, so the C++ caller owns it and must free
        // it; 0 arrives as a null pointer.
        return k === null ? 0 : allocateUTF8(k);
    } catch (e) { return 0; }
});
EM_JS(char*, nr_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : allocateUTF8(v);
    } catch (e) { return 0; }
});
EM_JS(int, nr_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;  // reported once by the caller, not on every frame
    }
});
// clang-format on

namespace nr {

namespace {

constexpr std::string_view kPrefix = "nineroads:";

// Takes over a string from the functions above and frees it. Null gives an empty string, and free
// accepts null.
std::string take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

bool same(const StoredNumber& a, const StoredNumber& b) {
    // int 1 and float 1 count as different, so a change of type alone is still written.
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    // Bitwise, so that NaN over NaN counts as unchanged and 0 over -0 does not.
    return bit_copy<std::uint32_t>(std::get<float>(a)) == bit_copy<std::uint32_t>(std::get<float>(b));
}

}  // namespace

LocalStorageSettings::LocalStorageSettings() {
    const int n = nr_storage_count();
    for (int i = 0; i < n; ++i) {
        const std::string name = take(nr_storage_key(i));
        // Other scripts of the same origin share this storage, so names without the prefix are
        // passed over.
        if (!name.starts_with(kPrefix)) continue;
        const std::string text = take(nr_storage_get(name.c_str()));
        const std::string key = name.substr(kPrefix.size());
        if (auto value = parse_stored_value(text))
            cache_[key] = *value;
        else
            std::cerr << "settings: skipped '" << key << "' in the browser's storage: '" << text << "' is no value\n";
    }
}

int LocalStorageSettings::get_int(std::string_view key, int def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float LocalStorageSettings::get_float(std::string_view key, float def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

void LocalStorageSettings::set_int(std::string_view key, int value) { write(key, value); }

void LocalStorageSettings::set_float(std::string_view key, float value) { write(key, value); }

void LocalStorageSettings::write(std::string_view key, StoredNumber value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && same(it->second, value)) return;
    if (it == cache_.end())
        cache_.emplace(std::string(key), value);
    else
        it->second = value;
    // A set holds each key once: three changes before a flush cost one storage call, with the last
    // value.
    dirty_.emplace(key);
}

std::string LocalStorageSettings::save_problem() const {
    return failing_ ? "the browser refuses to store the game (its storage is full or switched off)" : "";
}

ReadBack LocalStorageSettings::read_stored(std::string_view key) const {
    const std::string name = std::string(kPrefix) + std::string(key);
    char* raw = nr_storage_get(name.c_str());
    // This check must come before take(), which would turn a missing entry into an empty text.
    if (!raw) return std::monostate{};
    const auto value = parse_stored_value(take(raw));
    if (!value) return std::monostate{};
    if (const int* i = std::get_if<int>(&*value)) return *i;
    return std::get<float>(*value);
}

std::vector<StoredValue> LocalStorageSettings::entries() const {
    std::vector<StoredValue> all;
    all.reserve(cache_.size());
    for (const auto& [key, value] : cache_) all.push_back({key, value});
    std::sort(all.begin(), all.end(), [](const StoredValue& a, const StoredValue& b) { return a.key < b.key; });
    return all;
}

bool LocalStorageSettings::flush() {
    bool ok = true;
    for (auto it = dirty_.begin(); it != dirty_.end();) {
        const std::string name = std::string(kPrefix) + *it;
        // The lookup cannot miss: write() puts a key into cache_ before marking it dirty, and
        // nothing removes cache entries.
        const std::string text = stored_value_text(cache_.find(*it)->second);
        if (nr_storage_set(name.c_str(), text.c_str())) {
            it = dirty_.erase(it);
        } else {
            ok = false;
            // The refused key stays and the loop goes on, so one value too large does not hold
            // back the others.
            ++it;
        }
    }
    // failing_ still holds the previous flush's result here, so the line appears only when a run
    // of refusals starts. By now dirty_ holds just the refused keys.
    if (!ok && !failing_) std::cerr << "settings: the browser refused to store " << dirty_.size() << " keys; retrying\n";
    failing_ = !ok;
    return ok;
}

}  // namespace nr
