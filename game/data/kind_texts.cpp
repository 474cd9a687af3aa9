#include "game/data/kind_texts.hpp"

#include <cctype>

namespace nr {

std::string kind_text_key(std::string_view kind_name, std::string_view part) {
    // The first word of the name, in small letters: "Lightning Tower" -> "lightning".
    std::string key = "tower.";
    for (char c : kind_name.substr(0, kind_name.find(' ')))
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += '.';
    key += part;
    return key;
}

}  // namespace nr
