#include "platform/sdl/preferred_language.hpp"

#include <SDL.h>

#include <cctype>

namespace nr {

std::string preferred_language() {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = locales[0].language;
        SDL_free(locales);
    }
    for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // "C" and "POSIX" locales say nothing about a language.
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

}  // namespace nr
