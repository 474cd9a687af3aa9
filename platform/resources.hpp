#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/picture.hpp"

namespace nr {

/// Interns picture resource paths ("Image/Monster/Lv3"); the backend turns a path into a file
/// `<assets>/<path>.png` when it draws. Loading never fails: a missing file is drawn as a
/// placeholder by the backend.
class Resources {
public:
    /// The handle for `path`; the same path always gives the same handle.
    Picture load_picture(std::string_view path);
    /// The path behind a handle ("" for the empty one).
    const std::string& path_of(Picture p) const;
    /// Number of distinct pictures seen.
    std::size_t picture_count() const { return paths_.size() - 1; }

private:
    std::unordered_map<std::string, Picture> by_path_;
    std::vector<std::string> paths_{std::string()};
};

}  // namespace nr
