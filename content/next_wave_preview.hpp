#pragma once
#include <string>

#include "platform/component.hpp"

namespace nr {

class Ingame_Manager;
class Label;
class TextTable;

/// The text that previews the wave the start button would send at `level`, in the language
/// `texts` shows: "Next: 22 x Lv4", or with the range of monster levels it may draw, "Next: 40 x Lv8-10".
std::string next_wave_text(const TextTable& texts, int level);

/// Shows next_wave_text of the current level in `text` while no wave runs, and nothing while one
/// does. View only: reads the match controller's level and attack flag.
class NextWavePreview : public ComponentOf<NextWavePreview> {
public:
    /// The match controller.
    Ingame_Manager* ingame = nullptr;
    /// The label the line goes into.
    Label* text = nullptr;
    /// Keeps the line up to date.
    void update(float dt) override;
};

}  // namespace nr
