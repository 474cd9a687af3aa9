/*
 * Checks that the language read straight from LANG and LANGUAGE equals both a fixed expected value
 * and the answer of preferred_language. EnvVar guards set the two variables for one case and
 * restore them at the end of its loop pass, so cases do not affect one another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/language_from_environment.hpp"
#include "platform/sdl/preferred_language.hpp"

using namespace nr;

namespace {

// Sets (or, with nullopt, removes) an environment variable for the scope, then puts it back.
class EnvVar {
public:
    // The old value is copied before setenv may invalidate the pointer. If the variable was unset,
    // old_ stays empty and the destructor removes the variable again.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct Case {
    std::optional<std::string> lang, language;
    std::string expected;
};

// A headless run reads the language without SDL; it must pick what SDL picks for a window.
TEST(LanguageFromEnvironment, PicksWhatSdlPicks) {
    // Longer than the 127 characters that are kept of a language name, so the last case shows the
    // cut.
    const std::string long_name(200, 'x');
    // A usable LANG wins: en_US.UTF-8 with LANGUAGE=ko gives en. With LANG=C, LANGUAGE=ko:en is
    // used and gives ko. An empty LANG behaves like an unset one.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "en"},
        {"", "", "en"},
        {"ko_KR.UTF-8", std::nullopt, "ko"},
        {"en_US.UTF-8", "ko", "en"},
        {"C", "ko:en", "ko"},
        {"C.UTF-8", std::nullopt, "en"},
        {"POSIX", std::nullopt, "en"},
        {std::nullopt, "ko_KR:en_US", "ko"},
        {"", "de", "de"},
        {"fr_FR@euro", std::nullopt, "fr"},
        {"KO_KR", std::nullopt, "ko"},
        {"c", std::nullopt, "en"},
        {"  ja_JP", std::nullopt, "ja"},
        {"pt BR", std::nullopt, "pt"},
        {"C:POSIX:C.UTF-8", "zh_CN", "en"},
        {"C:POSIX", "zh_CN", "en"},
        {"C.UTF-8", "ko", "ko"},
        {"POSIX@x", "ko", "en"},
        {"::", "es", "es"},
        {"_US", std::nullopt, "_us"},
        {long_name + "_ZZ", std::nullopt, std::string(127, 'x')},
    };
    for (const Case& c : cases) {
        EnvVar lang("LANG", c.lang);
        EnvVar language("LANGUAGE", c.language);
        const std::string where = "LANG=" + c.lang.value_or("(unset)") + " LANGUAGE=" + c.language.value_or("(unset)");
        EXPECT_EQ(language_from_environment(), c.expected) << where;
        // The table could be wrong in the same way as the code, so the second check compares with
        // the SDL side under the same variables.
        EXPECT_EQ(language_from_environment(), preferred_language()) << where;
    }
}

}  // namespace
