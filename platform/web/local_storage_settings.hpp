#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/settings.hpp"
#include "platform/stored_value_text.hpp"

namespace nr {

/// Settings kept in the page's local storage, one entry a key: "nineroads:<key>" holding
/// "int:400" or "float:0.6" (platform/stored_value_text.hpp), the same keys and meanings as
/// the desktop's settings.db.
///
/// Every entry is read into a cache at open; reads and writes touch only the cache, and
/// `flush()` (each frame, and when the page is hidden or closed) writes the keys changed since
/// the last flush. The browser keeps a written entry at once, so a closed tab loses nothing
/// that was flushed. A refused write (full quota, storage switched off) keeps the key pending
/// for the next flush and is reported once on stderr. Tampered entries are read with the
/// desktop store's guards; entries that are no value are skipped with a stderr line.
/// Frame thread only.
class LocalStorageSettings : public Settings {
public:
    /// Reads every entry of the page's local storage with the prefix.
    LocalStorageSettings();

    /// Integer under `key`, or `def` when absent or stored as a float.
    int get_int(std::string_view key, int def = 0) const override;
    /// Stores an integer in the cache; written at the next flush.
    void set_int(std::string_view key, int value) override;
    /// Float under `key`, or `def` when absent or stored as an integer.
    float get_float(std::string_view key, float def = 0.0f) const override;
    /// Stores a float in the cache; written at the next flush.
    void set_float(std::string_view key, float value) override;
    /// Writes the pending keys; false when the browser refused one (it stays pending).
    bool flush() override;
    /// Keys the browser has not taken yet.
    std::size_t unsaved() const override { return dirty_.size(); }
    /// Why the browser refuses the writes (for the save warning); empty while saving works.
    std::string save_problem() const override;
    /// What the page's storage itself holds under `key`.
    ReadBack read_stored(std::string_view key) const override;

    /// Every key with its value (unflushed writes included), sorted by key.
    std::vector<StoredValue> entries() const override;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void write(std::string_view key, StoredNumber value);

    std::unordered_map<std::string, StoredNumber, KeyHash, std::equal_to<>> cache_;
    std::unordered_set<std::string> dirty_;
    bool failing_ = false;  // the last flush was refused; reported once per failure run
};

}  // namespace nr
