#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"

namespace nr {

class Label;
class Scene;

/// Keeps the Label of its object showing the text of `key` from the scene's text table, with
/// `args` filled in, in the language shown. relabel() brings every one up to date after a switch.
class LocalText : public ComponentOf<LocalText> {
public:
    LocalText() { no_frames(); }
    /// The key in the text table ("menu.load").
    std::string key;
    /// What replaces "{0}", "{1}"... (numbers, mostly).
    std::vector<std::string> args;

    /// Writes the text into the object's Label (none: nothing happens).
    void apply();
    /// The text in language `code` ("en"), as it would be shown.
    std::string text_in(std::string_view code) const;
};

/// Shows `key` with `args` on `label` and keeps it in the language shown (null label: nothing).
void show_text(Label* label, std::string_view key, std::vector<std::string> args = {});

/// Re-applies every LocalText of the scene: call after the table's language changed.
void relabel(Scene& scene);

}  // namespace nr
