#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace nr {

/// Music through SDL_mixer on the default audio device.
class SdlAudio : public AudioOutput {
public:
    /// Opens the audio device (44.1 kHz stereo); null, with a debug_log line, when there is none.
    /// Clips are read from `assets`.
    static std::unique_ptr<SdlAudio> open(std::filesystem::path assets);
    /// True when the last open() found an audio driver but no device it could open: SDL's audio
    /// is then left up (taking it down can wait a tenth of a second on the driver's device
    /// watcher) until the next open() or the end of the process; quit everything else instead of
    /// calling SDL_Quit().
    static bool subsystem_left_up();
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
    /// Mix_LoadWAV into memory, once; -1 (logged) when the file cannot be read.
    int load_effect(const std::string& path) override;
    /// Mix_PlayChannel on the voice's own channel.
    void play_effect(int handle, int voice) override;
    /// Mix_Playing of the voice's channel.
    bool effect_voice_busy(int voice) const override;
    /// Halts every effect channel.
    void stop_effects() override;

private:
    explicit SdlAudio(std::filesystem::path assets);
    std::filesystem::path assets_;
    Mix_Music* music_ = nullptr;
    std::vector<Mix_Chunk*> effects_;
    std::uint64_t started_ms_ = 0;
    bool looping_ = false;
};

}  // namespace nr
