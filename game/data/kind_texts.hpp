#pragma once
#include <string>
#include <string_view>

namespace nr {

/// The text-table key of one text of a tower kind: the kind's catalogue name ("Wood Tower") and
/// the part ("name", "caption", "about") give "tower.wood.name".
std::string kind_text_key(std::string_view kind_name, std::string_view part);

}  // namespace nr
