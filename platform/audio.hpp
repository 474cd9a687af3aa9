#pragma once
#include <string>

#include "platform/component.hpp"

namespace nr {

/// Where sound goes: the SDL backend plays it, the silent output only keeps the state.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Starts the clip at `path` (relative to the assets, e.g. "Sound/bgm.wav") on the music channel.
    virtual void play_music(const std::string& path, bool loop, float volume) = 0;
    /// Changes the music volume, 0 to 1, without stopping it.
    virtual void set_music_volume(float volume) = 0;
    /// Stops the music.
    virtual void stop_music() = 0;
    /// True while music plays (also at volume 0).
    virtual bool music_playing() const = 0;
    /// Seconds into the current clip.
    virtual double music_position() const = 0;
    /// True when a real device plays the sound.
    virtual bool has_device() const = 0;

    /// Loads the effect clip at `path` (relative to the assets) once; its handle, or -1 when it
    /// cannot be loaded (logged).
    virtual int load_effect(const std::string& path) = 0;
    /// Plays a loaded effect from its start on effect voice `voice` (0 to SoundBoard::voice_count - 1),
    /// cutting off whatever that voice played.
    virtual void play_effect(int handle, int voice) = 0;
    /// True while the voice still sounds.
    virtual bool effect_voice_busy(int voice) const = 0;
    /// Stops every effect voice.
    virtual void stop_effects() = 0;
};

/// Keeps the state of the music without a device: headless runs, tests, and no audio device.
class SilentAudio : public AudioOutput {
public:
    void play_music(const std::string& path, bool loop, float volume) override;
    void set_music_volume(float volume) override { volume_ = volume; }
    void stop_music() override { playing_ = false; }
    bool music_playing() const override { return playing_; }
    double music_position() const override { return 0.0; }
    bool has_device() const override { return false; }
    int load_effect(const std::string& path) override;
    void play_effect(int handle, int /*voice*/) override { last_effect_ = handle; }
    bool effect_voice_busy(int /*voice*/) const override { return false; }
    void stop_effects() override {}
    /// The effect handle last played (-1: none yet).
    int last_effect() const { return last_effect_; }
    /// The clip last started.
    const std::string& clip() const { return clip_; }
    /// The current volume.
    float volume() const { return volume_; }

private:
    std::string clip_;
    float volume_ = 1.0f;
    bool playing_ = false;
    int effect_count_ = 0;
    int last_effect_ = -1;
};

/// A sound source on an object: one clip, looping or not, with a volume.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() { no_frames(); }
    /// Clip path relative to the assets.
    std::string clip;
    /// Play again from the start when the end is reached.
    bool loop = true;
    /// Starts the clip.
    void play();
    /// Stops it.
    void stop();
    /// True while it plays.
    bool is_playing() const;
    /// Volume from 0 to 1; applies at once while playing.
    float volume() const { return volume_; }
    /// Sets the volume.
    void set_volume(float v);
    /// Seconds into the clip.
    double position() const;

private:
    float volume_ = 1.0f;
    bool playing_ = false;
};

}  // namespace nr
