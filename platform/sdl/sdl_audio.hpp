#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio.hpp"

typedef struct _Mix_Music Mix_Music;

namespace nr {

/// Music through SDL_mixer on the default audio device.
class SdlAudio : public AudioOutput {
public:
    /// Opens the audio device (44.1 kHz stereo); null, with a debug_log line, when there is none.
    /// Clips are read from `assets`.
    static std::unique_ptr<SdlAudio> open(std::filesystem::path assets);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Loads `<assets>/<path>` and plays it; a file that cannot be loaded is logged and nothing plays.
    void play_music(const std::string& path, bool loop, float volume) override;
    /// Sets Mix_VolumeMusic from 0..1 (clamped).
    void set_music_volume(float volume) override;
    /// Halts and frees the current clip.
    void stop_music() override;
    /// True while SDL_mixer plays a clip we started.
    bool music_playing() const override;
    /// From the decoder when it can tell, else from the clock since the start.
    double music_position() const override;
    /// Always true: there is no SdlAudio without a device.
    bool has_device() const override { return true; }

private:
    explicit SdlAudio(std::filesystem::path assets);
    std::filesystem::path assets_;
    Mix_Music* music_ = nullptr;
    std::uint64_t started_ms_ = 0;
    bool looping_ = false;
};

}  // namespace nr
