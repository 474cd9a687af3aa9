/*
 * Gathers text keys from three sources into one list: fixed panel and counter keys, the message
 * keys of Language, and a name key for each tower name.
 */
#include "game/data/game_text_keys.hpp"

#include "game/data/kind_texts.hpp"
#include "game/data/language.hpp"
#include "game/data/saved_keys.hpp"

namespace nr {

std::vector<std::string> game_text_keys() {
    std::vector<std::string> wanted = {
        "language.button", "match.level",   "match.enemy",     "panel.power",      "panel.half",
        "panel.time",      "panel.speed",   "stats.points",    "stats.used",       "stats.maxed",
        "stats.next_power", "stats.next_time", "stats.next_speed", "wave.next_level",
    };
    for (const char* k : Language::text_keys()) wanted.emplace_back(k);
    // A name that matches no kind still adds a key, "tower.unknown.name".
    for (std::string_view name : keys::tower_names) wanted.push_back(kind_text_key(name, "name"));
    return wanted;
}

}  // namespace nr
