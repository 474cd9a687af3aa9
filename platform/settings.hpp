#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nr {

/// One stored key and its value (a copy of the store, a dump).
struct StoredValue {
    /// The key.
    std::string key;
    /// The value with its type.
    std::variant<int, float> value;
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

/// What the store itself holds under a key: nothing, an int or a float.
using ReadBack = std::variant<std::monostate, int, float>;

/// Persistent key -> int/float store the game writes at every change.
/// Reads of an absent key, or of a key stored with the other type, yield the default.
class Settings {
public:
    virtual ~Settings() = default;
    /// Integer under `key`, or `def` when absent or stored as a float.
    virtual int get_int(std::string_view key, int def = 0) const = 0;
    /// Stores an integer under `key` (replacing a float stored there).
    virtual void set_int(std::string_view key, int value) = 0;
    /// Float under `key`, or `def` when absent or stored as an integer.
    virtual float get_float(std::string_view key, float def = 0.0f) const = 0;
    /// Stores a float under `key` (replacing an integer stored there).
    virtual void set_float(std::string_view key, float value) = 0;

    // [SECTION] Making writes permanent
    /// Makes every write so far permanent; the frame loop calls it once per frame, so it never
    /// waits. True when nothing is left unsaved.
    virtual bool flush() { return true; }
    /// The frame loop's flush, at the end of every frame. Like flush(), except that a store whose
    /// commits cost real time may keep the writes of frames that follow each other faster than a
    /// player sees them (a bot, a script, the sub-frames of a sped-up frame) and commit them
    /// together, so it commits at most about once a millisecond of wall time. A frame shown at a
    /// player's pace always commits. True when nothing is left unsaved.
    virtual bool flush_frame() { return flush(); }
    /// The last flush, at quit or on a stop signal: may wait a moment for a lock held elsewhere.
    /// True when nothing is left unsaved.
    virtual bool flush_final() { return flush(); }
    /// Keys written but not yet permanent.
    virtual std::size_t unsaved() const { return 0; }
    /// Why writes cannot be made permanent right now (for the player); empty while saving works.
    virtual std::string save_problem() const { return {}; }
    /// Whether save_problem() is not empty, without copying its text (asked every frame).
    virtual bool has_save_problem() const { return !save_problem().empty(); }
    /// What the permanent store holds under `key`, read back from it (not from a cache).
    virtual ReadBack read_stored(std::string_view key) const;
    /// Every key with its value as the game sees it now (unflushed writes included), sorted by key.
    virtual std::vector<StoredValue> entries() const = 0;
};

}  // namespace nr
