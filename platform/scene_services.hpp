#pragma once
#include <cstdint>
#include <memory>

#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/resources.hpp"
#include "platform/sound_board.hpp"
#include "platform/text_table.hpp"

namespace nr {

class AudioOutput;
class PhysicsWorld;
class RewardedAdService;
class Settings;

/// What a scene lends the parts that live in it, apart from its objects: the store, random
/// numbers, pictures, input, texts, trigger contacts, sound, the ad service and the clocks.
/// Its own header, so that a part that only reads a setting or plays a sound is not rebuilt
/// whenever the object store changes (Scene is these services plus its objects).
class SceneServices {
public:
    /// Services using `settings` (not owned; must outlive them) and a random seed.
    explicit SceneServices(Settings& settings, std::uint32_t seed = 1);
    ~SceneServices();
    SceneServices(const SceneServices&) = delete;
    SceneServices& operator=(const SceneServices&) = delete;

    /// The stored settings.
    Settings& settings() const { return *settings_; }
    /// The scene's random number engine.
    Random& random() { return random_; }
    /// The scene's random number engine, read-only (fingerprints).
    const Random& random() const { return random_; }
    /// Picture handles.
    Resources& resources() { return resources_; }
    /// Picture handles, read-only (drawing).
    const Resources& resources() const { return resources_; }
    /// Input of the current frame.
    Input& input() { return input_; }
    /// Input of the current frame, read-only.
    const Input& input() const { return input_; }
    /// Every text shown, in each language (empty until the scene's builder loads it).
    TextTable& texts() { return texts_; }
    /// The text table, read-only.
    const TextTable& texts() const { return texts_; }
    /// Trigger contacts.
    PhysicsWorld& physics() { return *physics_; }
    /// Trigger contacts, read-only.
    const PhysicsWorld& physics() const { return *physics_; }
    /// Audio output (a silent one unless a backend set another).
    AudioOutput& audio() const { return *audio_; }
    /// Replaces the audio output (not owned; must outlive the scene).
    void set_audio(AudioOutput* audio);
    /// The sound effects.
    SoundBoard& sounds() { return sounds_; }
    /// The sound effects, read-only.
    const SoundBoard& sounds() const { return sounds_; }
    /// Starts effect `id` now (real time), by the board's rules; unknown numbers do nothing.
    void play_sound(SoundBoard::Id id) { sounds_.play(id, real_time_); }
    /// The rewarded-video service, or null when none was set.
    RewardedAdService* ads() const { return ads_; }
    /// Sets the rewarded-video service (not owned).
    void set_ads(RewardedAdService* ads) { ads_ = ads; }

    /// Game time in seconds since the scene started playing.
    double time() const { return time_; }
    /// Advances game time (the frame loop does this).
    void advance_time(float dt) {
        time_ += dt;
        ++frame_;
    }
    /// Frames run so far.
    std::uint64_t frame() const { return frame_; }
    /// Seconds of real time the frame loop has shown, whatever the match speed and also while
    /// paused: for what the player watches on the clock (a video's countdown).
    double real_time() const { return real_time_; }
    /// Advances real time, once per shown frame (the frame loop does this).
    void advance_real_time(float dt) { real_time_ += dt; }

    /// Asks the frame loop to end after this frame.
    void request_quit() { quit_requested_ = true; }
    /// True once a quit was asked for.
    bool quit_requested() const { return quit_requested_; }

private:
    Settings* settings_;
    Random random_;
    Resources resources_;
    Input input_;
    TextTable texts_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioOutput> silent_audio_;
    AudioOutput* audio_;
    SoundBoard sounds_;
    RewardedAdService* ads_ = nullptr;
    double time_ = 0.0;
    double real_time_ = 0.0;
    std::uint64_t frame_ = 0;
    bool quit_requested_ = false;
};

}  // namespace nr
