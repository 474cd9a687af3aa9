#pragma once
#include <deque>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nr {

/// A text table that cannot be used: a file that is missing or malformed, or a key one language
/// has and another lacks. what() names the file and the key.
class TextTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Every text the player sees, one table per language ("en", "ko"), looked up by key
/// ("menu.load"). One language is shown at a time; labels that carry a LocalText follow it.
/// Texts may hold "{0}", "{1}"... which format() fills in.
class TextTable {
public:
    /// An empty table; every lookup misses until languages are added.
    TextTable() = default;

    /// Reads `<dir>/<code>.json` for each code (a flat JSON object of key -> text). The first
    /// language is the reference: every other must have exactly its keys. Throws TextTableError.
    static TextTable load(const std::filesystem::path& dir, const std::vector<std::string>& codes);

    /// Adds (or replaces) a language from its texts; the first one added is shown.
    void add_language(std::string code, std::map<std::string, std::string, std::less<>> texts);
    /// Throws TextTableError naming every key of `keys` that some language lacks.
    void require(const std::vector<std::string>& keys) const;

    /// The language shown ("en"); empty when none was added.
    const std::string& language() const { return current_; }
    /// Shows `code`; false (and nothing changes) when the table has no such language.
    bool set_language(std::string_view code);
    /// True when the table holds `code`.
    bool has_language(std::string_view code) const;
    /// The languages in the order they were added.
    const std::vector<std::string>& languages() const { return order_; }
    /// Counts the language switches, so a label can tell it is out of date.
    unsigned version() const { return version_; }

    /// The text of `key` in the language shown. A missing key is logged once and comes back as
    /// the key itself, so a mistake shows on screen instead of stopping the game.
    const std::string& text(std::string_view key) const;
    /// The text of `key` in language `code` (same rule for a missing key).
    const std::string& text_in(std::string_view code, std::string_view key) const;
    /// True when the language shown has `key`.
    bool has(std::string_view key) const;
    /// text(key) with "{i}" replaced by args[i]; an argument made by text_ref() is itself looked
    /// up, so it follows the language too.
    std::string format(std::string_view key, const std::vector<std::string>& args) const;
    /// text_in(code, key) with "{i}" replaced by args[i].
    std::string format_in(std::string_view code, std::string_view key, const std::vector<std::string>& args) const;

    /// Keys asked for that the table lacks, in the order they were first asked for.
    const std::deque<std::string>& missing() const { return missing_; }

private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    const Texts* table_of(std::string_view code) const;
    const std::string& lookup(const Texts* t, std::string_view key) const;
    std::vector<std::string> resolved(std::string_view code, const std::vector<std::string>& args) const;

    std::map<std::string, Texts, std::less<>> tables_;
    std::vector<std::string> order_;
    std::string current_;
    unsigned version_ = 0;
    // A deque, so the references text() handed out stay valid.
    mutable std::deque<std::string> missing_;
};

/// An argument of format() that stands for the text of `key` ("@tower.wood.caption").
inline std::string text_ref(std::string_view key) { return "@" + std::string(key); }

/// Replaces "{0}", "{1}"... in `pattern` by the matching argument; other braces stay as written.
std::string fill_in(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace nr
