/*
 * Finds text on screen that was left in the text table's first language while another one is
 * shown. untranslated_labels walks the scene's active objects; a label with a LocalText is
 * compared with its own first-language text, one without is judged by its letters alone. Both
 * routes rely on has_latin_words, which cuts text into runs of ASCII letters and lets symbol words
 * pass.
 */
#include "platform/translation_check.hpp"

#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/scene.hpp"

namespace nr {

namespace {

bool is_latin(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Words that stay as they are in every language: symbols, and the counter words the game writes in
// one form ("Lv" of the level, "Enemy" of the monster count).
bool is_symbol_word(std::string_view w) {
    return w == "Lv" || w == "Enemy" || w == "x" || w == "II" || w == "X" ||
           (w.size() == 1 && w[0] >= 'A' && w[0] <= 'Z');
}

}  // namespace

bool has_latin_words(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!is_latin(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && is_latin(text[j])) ++j;
        // "Lv12 x3" yields the runs Lv and x, both let through, so the answer is false; "Lv Boss"
        // stops at Boss with true.
        if (!is_symbol_word(text.substr(i, j - i))) return true;
        i = j;
    }
    return false;
}

std::vector<std::string> untranslated_labels(const Scene& scene) {
    std::vector<std::string> problems;
    const TextTable& table = scene.texts();
    if (table.languages().empty() || table.language() == table.languages().front()) return problems;
    const std::string& first = table.languages().front();
    scene.walk([&](const SceneObject& o) {
        if (!o.active_in_hierarchy()) return false;
        const Label* label = o.get_component<Label>();
        if (!label || label->text.empty() || label->color.a == 0) return true;
        const LocalText* local = o.get_component<LocalText>();
        if (local) {
            // Equal text alone proves nothing: "100" can read the same in two languages, so Latin
            // words are required too.
            if (label->text == local->text_in(first) && has_latin_words(label->text))
                problems.push_back("\"" + o.full_path() + "\" (key \"" + local->key + "\") still shows \"" +
                                   label->text + "\" in " + table.language());
        } else if (has_latin_words(label->text)) {
            problems.push_back("\"" + o.full_path() + "\" shows \"" + label->text + "\", not from the text table");
        }
        return true;
    });
    return problems;
}

}  // namespace nr
