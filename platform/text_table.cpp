/*
 * Loads one JSON file per language into sorted maps and answers lookups from them. Loading reads
 * each file, adds it, then compares its keys with those of the first language, so a mismatch stops
 * the load with an error. At run time a lookup goes to the current or a named language, and a key
 * that is not found is remembered in a shared list and returned as its own text. Formatting first
 * resolves arguments that refer to other keys, then puts them into the pattern.
 */
#include "platform/text_table.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/debug_log.hpp"

namespace nr {

namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// A good file's texts straight from the parser's events: one object of non-empty keys and string
// texts (the last of two equal keys wins, as in the parsed document). Anything else is refused
// here and read again by read_file() as a document, which says what is wrong.
class FlatTexts final : public nlohmann::json_sax<nlohmann::json> {
public:
    Texts texts;

    // True only for the outermost object; a nested one finds depth_ already at 1 and stops the
    // parse.
    bool start_object(std::size_t) override { return depth_++ == 0; }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool key(string_t& k) override {
        if (k.empty()) return false;
        // Held until the value arrives, since the parser reports key and text as two events;
        // string() then moves it into the map.
        key_ = std::move(k);
        return true;
    }
    bool string(string_t& v) override {
        // Depth 0 means the whole document is a bare string, which has no key to go under.
        if (depth_ != 1) return false;
        texts.insert_or_assign(std::move(key_), std::move(v));
        return true;
    }
    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t) override { return false; }
    bool number_unsigned(number_unsigned_t) override { return false; }
    bool number_float(number_float_t, const string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    // Returning false instead of throwing lets read_file() go on to the document parse, whose
    // exception carries the message shown to the user.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

private:
    int depth_ = 0;
    std::string key_;
};

std::map<std::string, std::string, std::less<>> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TextTableError(file.string() + ": cannot be read");
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // The quick path: one pass with no document built. The maps hold complete results only when
    // sax_parse returns true, so a partly filled one is dropped with flat.
    if (FlatTexts flat; nlohmann::json::sax_parse(text, &flat)) return std::move(flat.texts);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw TextTableError(file.string() + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw TextTableError(file.string() + ": must be one object of key -> text");
    std::map<std::string, std::string, std::less<>> texts;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string())
            throw TextTableError(file.string() + ": the text of \"" + it.key() + "\" is not a string");
        if (it.key().empty()) throw TextTableError(file.string() + ": a text has an empty key");
        // The document's keys come in the map's own order: each goes in at the end, its text moved.
        texts.emplace_hint(texts.end(), it.key(), std::move(it.value().get_ref<std::string&>()));
    }
    return texts;
}

}  // namespace

// Scans the pattern once and never rescans what it inserts, so an argument containing "{1}"
// appears as written. A placeholder whose number has no argument vanishes: "{0} of {1}" with only
// "3" gives "3 of ".
std::string fill_in(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            // Allows one or two digits between the braces, so "{}" and "{100}" are copied as they
            // stand, and std::stoi below cannot overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // When this fails only the '{' is copied and the scan goes on at the next
                // character, so "{{0}" with "x" gives "{x".
                if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    const std::size_t n = static_cast<std::size_t>(std::stoi(std::string(digits)));
                    if (n < args.size()) out += args[n];
                    // Lands on the closing brace; the loop's ++i then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

TextTable TextTable::load(const std::filesystem::path& dir, const std::vector<std::string>& codes) {
    TextTable table;
    for (const std::string& code : codes) table.add_language(code, read_file(dir / (code + ".json")));
    if (codes.empty()) return table;
    // Taken after all languages are in. The keys are compared in both directions below: the first
    // loop finds keys the other language lacks, the second finds keys it has in excess.
    const Texts& reference = table.tables_.find(codes.front())->second;
    for (std::size_t i = 1; i < codes.size(); ++i) {
        const Texts& other = table.tables_.find(codes[i])->second;
        const std::string file = (dir / (codes[i] + ".json")).string();
        for (const auto& [key, value] : reference)
            if (!other.count(key))
                throw TextTableError(file + ": no text for \"" + key + "\" (" + codes.front() + ".json has one)");
        for (const auto& [key, value] : other)
            if (!reference.count(key))
                throw TextTableError(file + ": \"" + key + "\" is not a key of " + codes.front() + ".json");
    }
    return table;
}

// Replacing a language keeps its place in order_, but frees its old texts, so references that
// text() or text_in() returned from them must not be used afterwards.
void TextTable::add_language(std::string code, std::map<std::string, std::string, std::less<>> texts) {
    if (!tables_.count(code)) order_.push_back(code);
    if (current_.empty()) current_ = code;
    tables_[std::move(code)] = std::move(texts);
}

// Collects all the gaps across the languages before throwing, so one run reports the full list.
// With no language loaded, any non-empty request fails too.
void TextTable::require(const std::vector<std::string>& keys) const {
    std::string lacking;
    for (const std::string& code : order_) {
        const Texts& t = tables_.find(code)->second;
        for (const std::string& k : keys)
            if (t.find(k) == t.end()) lacking += "\n  " + code + ": \"" + k + "\"";
    }
    if (order_.empty() && !keys.empty()) lacking = "\n  (no language loaded)";
    if (!lacking.empty()) throw TextTableError("the text table lacks" + lacking);
}

bool TextTable::set_language(std::string_view code) {
    if (!has_language(code)) return false;
    // Choosing the language already shown succeeds without raising version_, so labels are not
    // told to refresh for nothing.
    if (current_ != code) {
        current_ = std::string(code);
        ++version_;
    }
    return true;
}

bool TextTable::has_language(std::string_view code) const { return tables_.find(code) != tables_.end(); }

const TextTable::Texts* TextTable::table_of(std::string_view code) const {
    auto it = tables_.find(code);
    return it == tables_.end() ? nullptr : &it->second;
}

// A null table, from an unknown language code, counts as a miss. The reference returned points
// into a table or into missing_, not at the caller's key, which may be a temporary.
const std::string& TextTable::lookup(const Texts* t, std::string_view key) const {
    if (t) {
        auto it = t->find(key);
        if (it != t->end()) return it->second;
    }
    // The list is shared by all languages, so a key missed in one is not logged again when another
    // misses it.
    auto seen = std::find(missing_.begin(), missing_.end(), key);
    if (seen != missing_.end()) return *seen;
    debug_log("text table: no text for \"" + std::string(key) + "\"");
    missing_.emplace_back(key);
    return missing_.back();
}

const std::string& TextTable::text(std::string_view key) const { return lookup(table_of(current_), key); }

const std::string& TextTable::text_in(std::string_view code, std::string_view key) const {
    return lookup(table_of(code), key);
}

// Unlike text(), this neither logs a miss nor adds to missing_, so it suits asking about optional
// keys.
bool TextTable::has(std::string_view key) const {
    const Texts* t = table_of(current_);
    return t && t->find(key) != t->end();
}

std::vector<std::string> TextTable::resolved(std::string_view code, const std::vector<std::string>& args) const {
    std::vector<std::string> out = args;
    // Resolves one level only: the text found is used as it is, even if it starts with '@' or
    // holds "{0}". The view into a stays good until the assignment, because the text assigned
    // lives in the table or in missing_.
    for (std::string& a : out)
        if (!a.empty() && a.front() == '@') a = text_in(code, std::string_view(a).substr(1));
    return out;
}

std::string TextTable::format(std::string_view key, const std::vector<std::string>& args) const {
    // Both lookups may append to missing_; being a deque, it leaves the pattern's reference valid
    // while the arguments are resolved.
    return fill_in(text(key), resolved(current_, args));
}

std::string TextTable::format_in(std::string_view code, std::string_view key,
                                 const std::vector<std::string>& args) const {
    return fill_in(text_in(code, key), resolved(code, args));
}

}  // namespace nr
