#pragma once
#include <string>

namespace nr {

/// The first of the user's preferred languages as a lower-case code ("en", "ko"), "en" when none,
/// read from LANG and then LANGUAGE the way SDL reads them on Linux, so a headless run that never
/// starts SDL picks the language a window would.
std::string language_from_environment();

}  // namespace nr
