#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace nr {

class Label;

/// The six message texts in English and Korean: starts in the device's language and switches
/// between the two on the language button. The button's label names the language shown.
/// The texts come from the scene's text table, and every other text of the game switches with them.
class Language : public ComponentOf<Language> {
public:
    /// Number of texts in each language.
    static constexpr std::size_t text_count = 6;

    /// Label of the language button: "ENG" or "KOR".
    Label* Lan_Button = nullptr;
    /// The six labels that receive the texts, in text-index order.
    std::vector<Label*> this_Text;
    /// The text table: "eng0".."eng5" and "kor0".."kor5".
    std::map<std::string, std::string> language;
    /// The English texts by index.
    std::array<std::string, text_count> eng;
    /// The Korean texts by index.
    std::array<std::string, text_count> kor;

    /// Builds the text table and shows the system language's texts ("ko": Korean, else English).
    void start() override;
    /// Switches every text to the other language.
    void Initialized();

    /// The table keys of the six texts, in text-index order.
    static const std::array<const char*, text_count>& text_keys();

private:
    // Shows the texts of `prefix` ("eng" or "kor") and names the language on the button.
    void show(const char* prefix, const char* button_text);
};

}  // namespace nr
