#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/debug_log.hpp"
#include "platform/sound_board.hpp"

namespace nr {
namespace {

int mixer_volume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Set by a failed open(): see subsystem_left_up().
bool audio_left_up = false;

}  // namespace

bool SdlAudio::subsystem_left_up() { return audio_left_up; }

std::unique_ptr<SdlAudio> SdlAudio::open(std::filesystem::path assets) {
    // Started again, so that the driver is chosen anew (a test may have asked for another).
    if (audio_left_up) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_left_up = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debug_log(std::string("no audio device: ") + SDL_GetError() + "; the game goes on silent");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        debug_log(std::string("no audio device: ") + Mix_GetError() + "; the game goes on silent");
        // Not taken down here: SDL's ALSA driver has started a thread that looks for new devices
        // between sleeps of 100 ms, and taking the subsystem down waits for the sleep under way
        // (about every other start without a sound card took a tenth of a second longer). Left
        // up, it costs nothing until the next open() or the end of the process.
        audio_left_up = true;
        return nullptr;
    }
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(assets)));
}

SdlAudio::SdlAudio(std::filesystem::path assets) : assets_(std::move(assets)) {
    // One channel a voice; the board decides which voice an effect takes.
    Mix_AllocateChannels(SoundBoard::voice_count);
    // Effects a little under the music, so a busy wave does not drown it.
    Mix_Volume(-1, MIX_MAX_VOLUME * 3 / 4);
}

SdlAudio::~SdlAudio() {
    stop_effects();
    for (Mix_Chunk* c : effects_)
        if (c) Mix_FreeChunk(c);
    stop_music();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::play_music(const std::string& path, bool loop, float volume) {
    stop_music();
    std::filesystem::path file = assets_ / path;
    // The web build ships its music as Ogg Vorbis beside the WAV's name: the path names the
    // clip, the file on disk may be either.
    if (std::error_code ec; !std::filesystem::exists(file, ec)) {
        std::filesystem::path ogg = std::filesystem::path(file).replace_extension(".ogg");
        if (std::filesystem::exists(ogg, ec)) file = ogg;
    }
    music_ = Mix_LoadMUS(file.string().c_str());
    if (!music_) {
        debug_log("cannot load music " + path + " (" + file.string() + ": " + Mix_GetError() + ")");
        return;
    }
    Mix_VolumeMusic(mixer_volume(volume));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        debug_log("cannot play music " + path + ": " + Mix_GetError());
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return;
    }
    started_ms_ = SDL_GetTicks64();
    looping_ = loop;
}

int SdlAudio::load_effect(const std::string& path) {
    const std::filesystem::path file = assets_ / path;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        debug_log("cannot load sound " + path + " (" + file.string() + ": " + Mix_GetError() + ")");
        return -1;
    }
    effects_.push_back(chunk);
    return static_cast<int>(effects_.size()) - 1;
}

void SdlAudio::play_effect(int handle, int voice) {
    if (handle < 0 || handle >= static_cast<int>(effects_.size()) || voice < 0 || voice >= SoundBoard::voice_count)
        return;
    // A busy voice is cut off: the board chose it as the oldest.
    Mix_PlayChannel(voice, effects_[static_cast<std::size_t>(handle)], 0);
}

bool SdlAudio::effect_voice_busy(int voice) const { return Mix_Playing(voice) != 0; }

void SdlAudio::stop_effects() { Mix_HaltChannel(-1); }

void SdlAudio::set_music_volume(float volume) { Mix_VolumeMusic(mixer_volume(volume)); }

void SdlAudio::stop_music() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool SdlAudio::music_playing() const { return music_ && Mix_PlayingMusic() != 0; }

double SdlAudio::music_position() const {
    if (!music_) return 0.0;
    double pos = Mix_GetMusicPosition(music_);
    if (pos >= 0.0) return pos;
    // Not every decoder can tell; the wall clock since the start is close enough then.
    double seconds = static_cast<double>(SDL_GetTicks64() - started_ms_) / 1000.0;
    double length = Mix_MusicDuration(music_);
    if (length <= 0.0) return seconds;
    return looping_ ? std::fmod(seconds, length) : std::min(seconds, length);
}

}  // namespace nr
