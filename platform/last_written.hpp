#pragma once
#include <string_view>

namespace nr {

/// The map entry of the key a store wrote last. The game writes one key many times a frame (the
/// money on every hit), and finding it again here costs a short compare instead of a hash and a
/// bucket walk. Entries of a node-based map never move; a store calls forget() when it drops
/// entries. A copy starts empty, since its map holds other entries.
template <class Entry>
class LastWritten {
public:
    LastWritten() = default;
    LastWritten(const LastWritten&) {}
    LastWritten& operator=(const LastWritten&) {
        entry_ = nullptr;
        return *this;
    }
    /// The entry remembered, when it is the one of `key`; else null.
    Entry* find(std::string_view key) const { return entry_ && entry_->first == key ? entry_ : nullptr; }
    void remember(Entry* entry) { entry_ = entry; }
    void forget() { entry_ = nullptr; }

private:
    Entry* entry_ = nullptr;
};

}  // namespace nr
