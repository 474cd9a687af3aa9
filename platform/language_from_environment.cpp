#include "platform/language_from_environment.hpp"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace nr {

namespace {

// SDL gathers the list into a buffer of this many bytes (with its terminating zero).
constexpr std::size_t kListBytes = 128;

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string language_from_environment() {
    // LANG is the main locale, LANGUAGE the fallbacks, colon-separated ("ko_KR.UTF-8:en").
    std::string all;
    if (const char* lang = std::getenv("LANG")) all = lang;
    if (const char* more = std::getenv("LANGUAGE")) {
        if (!all.empty()) all += ':';
        all += more;
    }
    std::string list;  // the entries that name a language, comma-separated
    std::string_view rest(all);
    while (true) {
        const std::size_t colon = rest.find(':');
        std::string_view entry = rest.substr(0, colon);
        // The encoding (".UTF-8") and the modifier ("@euro") say nothing about the language.
        entry = entry.substr(0, entry.find('.'));
        entry = entry.substr(0, entry.find('@'));
        // "C" is passed over for the next entry; "POSIX" is not (it ends as "en" below).
        if (!entry.empty() && entry != "C") {
            if (!list.empty()) list += ',';
            list += entry;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    if (list.size() > kListBytes - 1) list.resize(kListBytes - 1);

    // The first entry's language: after leading spaces, up to the country ('_'), a space or a comma.
    std::size_t at = 0;
    while (at < list.size() && is_space(list[at])) ++at;
    std::string code;
    if (at < list.size()) {
        code += list[at++];  // the first character is taken whatever it is
        while (at < list.size() && list[at] != '_' && list[at] != ',' && !is_space(list[at])) code += list[at++];
    }
    for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // "C" and "POSIX" locales say nothing about a language.
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

}  // namespace nr
