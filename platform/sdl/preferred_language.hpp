#pragma once
#include <string>

namespace nr {

/// The first of the user's preferred languages as a lower-case code ("en", "ko"), "en" when none.
std::string preferred_language();

}  // namespace nr
