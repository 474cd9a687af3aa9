/*
 * Hands out picture handles whose id is an index into paths_, so stored paths must keep their
 * order.
 */
#include "platform/resources.hpp"

namespace nr {

Picture Resources::load_picture(std::string_view path) {
    auto it = by_path_.find(std::string(path));
    if (it != by_path_.end()) return it->second;
    Picture p{static_cast<std::uint32_t>(paths_.size())};
    paths_.emplace_back(path);
    by_path_.emplace(std::string(path), p);
    return p;
}

const std::string& Resources::path_of(Picture p) const {
    // Unknown ids read as slot 0.
    if (p.id >= paths_.size()) return paths_[0];
    return paths_[p.id];
}

}  // namespace nr
