/*
 * Registers the clips in the order of Sfx, so an enum value cast to a board id picks its own sound
 * and playing needs no lookup by name.
 */
#include "game/data/sound_effects.hpp"

#include <stdexcept>
#include <string>

#include "platform/scene_services.hpp"
#include "platform/sound_board.hpp"

namespace nr {

void register_sound_effects(SoundBoard& board) {
    for (std::size_t i = 0; i < sfx_names.size(); ++i) {
        const std::string name(sfx_names[i]);
        // Effects added before a mismatch stay on the board when this throws.
        if (board.add(name, "Sound/sfx/" + name + ".wav") != static_cast<SoundBoard::Id>(i))
            throw std::logic_error("sound effects: " + name + " was not the board's effect " + std::to_string(i));
    }
}

void play_sfx(SceneServices& services, Sfx effect) {
    const auto id = static_cast<SoundBoard::Id>(effect);
    // A test scene that registered no effects stays silent; register_sound_effects() numbered them.
    if (id < services.sounds().size()) services.play_sound(id);
}

}  // namespace nr
