#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nr {

class Scene;

/// True when `text` holds a word of Latin letters other than the symbols every language shows
/// as they are: "Lv" (monster levels), "x" (speeds, counts), "II" (pause), "X" (a place never
/// for sale, closing), a single capital (a key name, "P").
bool has_latin_words(std::string_view text);

/// The labels on screen that still show the text table's first language while another one is
/// shown: a label made from a key whose text equals that language's (numbers and symbols
/// aside), or a label written without a key that holds Latin words. One description each;
/// empty when every label speaks the language shown (and always while the first one is shown).
std::vector<std::string> untranslated_labels(const Scene& scene);

}  // namespace nr
