#pragma once
#include <cstdint>

namespace nr {

/// An interned picture: equal resource paths give the same handle, so pictures compare by identity.
/// The empty handle (id 0) is "no picture".
struct Picture {
    std::uint32_t id = 0;
    /// True for a real picture.
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Picture, Picture) = default;
};

}  // namespace nr
