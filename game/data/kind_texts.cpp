/*
 * Builds text keys from the short key in a kind's row, not from its display name.
 */
#include "game/data/kind_texts.hpp"

#include "game/data/tower_kinds.hpp"

namespace nr {

std::string kind_text_key(std::string_view kind_name, std::string_view part) {
    const TowerKind kind = kind_named(kind_name);
    // Count means no kind matched, so it is tested before row_of is asked for a row.
    const std::string_view key = kind == TowerKind::Count ? std::string_view("unknown") : row_of(kind).key;
    return "tower." + std::string(key) + "." + std::string(part);
}

}  // namespace nr
