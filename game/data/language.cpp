/*
 * Loads both languages' message texts once at start, then shows one set at a time. Both start and
 * the button handler go through show, which switches the shared text table, relabels the scene and
 * fills the message labels.
 */
#include "game/data/language.hpp"

#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

// Table keys of the six texts, in text-index order.
const std::array<const char*, Language::text_count> six_keys = {
    "notice.exit", "warning.title", "warning.text", "notice.no_save", "defeat.text", "notice.no_place",
};

// "ko", also with a region ("ko-KR", "ko_kr").
bool is_korean(const std::string& code) {
    // The size test comes first, so code[2] is read only when something follows "ko"; "kor" fails
    // because its third character is no separator.
    return code.rfind("ko", 0) == 0 && (code.size() == 2 || code[2] == '-' || code[2] == '_');
}

}  // namespace

void Language::start() {
    const TextTable& table = services().texts();
    for (std::size_t i = 0; i < text_count; ++i) {
        eng[i] = table.text_in("en", six_keys[i]);
        kor[i] = table.text_in("ko", six_keys[i]);
    }
    for (std::size_t i = 0; i < text_count; ++i) {
        language["eng" + std::to_string(i)] = eng[i];
        language["kor" + std::to_string(i)] = kor[i];
    }
    if (is_korean(input().system_language))
        show("kor", "KOR");
    else
        show("eng", "ENG");
}

void Language::Initialized() {
    // The button's label is the only record of the language shown, so changing its text elsewhere
    // would upset the next switch.
    if (Lan_Button->text == "KOR")
        show("eng", "ENG");
    else
        show("kor", "KOR");
}

void Language::show(const char* prefix, const char* button_text) {
    // Every other text of the game follows the table's language.
    TextTable& table = services().texts();
    // Must come before relabel, which would otherwise still work from the previous language.
    table.set_language(std::string_view(prefix) == "kor" ? "ko" : "en");
    relabel(scene());
    Lan_Button->text = button_text;
    for (std::size_t i = 0; i < eng.size() && i < this_Text.size(); ++i) {
        auto it = language.find(prefix + std::to_string(i));
        if (it != language.end()) this_Text[i]->text = it->second;
    }
}

const std::array<const char*, Language::text_count>& Language::text_keys() { return six_keys; }

}  // namespace nr
