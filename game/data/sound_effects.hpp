#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace nr {

class SceneServices;
class SoundBoard;

/// The game's sound effects. A shot sound for each family of tower kinds, then the sounds of the
/// match and the controls.
enum class Sfx : int {
    Shot_Arrow,  // wood, stone
    Shot_Frost,  // snow, water
    Shot_Fire,
    Shot_Beam,  // laser, lightning
    Shot_Bomb,
    Shot_Magic,  // random, half, money
    Hit,
    Kill,
    Castle,
    Wave_Start,
    Wave_Clear,
    Defeat,
    Unlock,
    Buy,
    Build,
    Sell,
    Button,
    Refuse,
    Count
};

/// The effects' names, in the order of Sfx: scripts say `expect-sound hit`, and the clip of each
/// is "Sound/sfx/<name>.wav".
inline constexpr std::array<std::string_view, static_cast<std::size_t>(Sfx::Count)> sfx_names{
    "shot_arrow", "shot_frost", "shot_fire", "shot_beam", "shot_bomb", "shot_magic", "hit",  "kill", "castle",
    "wave_start", "wave_clear", "defeat",    "unlock",    "buy",       "build",      "sell", "button", "refuse"};

/// Adds every effect to the board, numbered as in Sfx; a board that numbered other effects first
/// is a mistake of the scene (std::logic_error). Registering twice changes nothing.
void register_sound_effects(SoundBoard& board);

/// Plays the effect in the scene of `services` by the board's rules; nothing when the board has not registered it.
void play_sfx(SceneServices& services, Sfx effect);

}  // namespace nr
