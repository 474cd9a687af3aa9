#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nr {

class AudioOutput;

/// Short sound effects on a few voices of their own, beside the music. Effects are added once
/// while the scene is built (their clips loaded then); playing one allocates nothing.
/// Rules of playing: at most `voice_count` at once, the oldest voice is taken over when all are
/// busy; the same effect is not started again within `min_restart_seconds` (twenty shots landing
/// together are one sound); muted, nothing starts.
class SoundBoard {
public:
    /// An effect's number, in the order they were added; -1 is none.
    using Id = int;
    /// Voices that may sound at once.
    static constexpr int voice_count = 8;
    /// Seconds before the same effect may start again.
    static constexpr double min_restart_seconds = 0.05;

    /// Adds an effect named `name` (what scripts and logs call it) whose clip is `clip`, relative
    /// to the assets ("Sound/sfx/hit.wav"). A name added twice keeps its first number.
    Id add(std::string name, std::string clip);
    /// The effect of that name, or -1.
    Id find(std::string_view name) const;
    /// The effect's name ("" for an unknown number).
    const std::string& name(Id id) const;
    /// Number of effects.
    int size() const { return static_cast<int>(effects_.size()); }

    /// Starts the effect at real time `now` (seconds) on a free voice, or on the oldest one, unless
    /// it started less than min_restart_seconds ago or the board is muted. True when it started.
    bool play(Id id, double now);
    /// Times the effect has started so far.
    std::uint64_t starts(Id id) const;
    /// Silences every effect (the sound button) or lets them sound again; playing voices stop.
    void set_muted(bool muted);
    /// True while silenced.
    bool muted() const { return muted_; }

    /// Where the effects sound (not owned; null: nowhere, the rules still apply). Loads every clip.
    void set_output(AudioOutput* output);

    /// Called with the effect's number each time one starts (the event trace).
    void set_listener(void (*fn)(void*, Id), void* context) {
        listener_ = fn;
        listener_context_ = context;
    }

private:
    struct Effect {
        std::string name;
        std::string clip;
        int handle = -1;  // the output's loaded clip
        double last_start = -1e30;
        std::uint64_t starts = 0;
    };
    struct Voice {
        Id effect = -1;
        double started = -1e30;
    };
    int pick_voice() const;

    std::vector<Effect> effects_;
    std::array<Voice, voice_count> voices_{};
    AudioOutput* output_ = nullptr;
    bool muted_ = false;
    void (*listener_)(void*, Id) = nullptr;
    void* listener_context_ = nullptr;
};

}  // namespace nr
