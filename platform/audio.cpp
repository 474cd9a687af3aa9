/*
 * Sources keep their own volume and playing flag and pass the rest to the scene's audio output,
 * whose silent version merely records it.
 */
#include "platform/audio.hpp"

#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

void SilentAudio::play_music(const std::string& path, bool /*loop*/, float volume) {
    clip_ = path;
    volume_ = volume;
    playing_ = true;
}

int SilentAudio::load_effect(const std::string& /*path*/) { return effect_count_++; }

void AudioSource::play() {
    playing_ = true;
    services().audio().play_music(clip, loop, volume_);
}

void AudioSource::stop() {
    playing_ = false;
    services().audio().stop_music();
}

// The source's own flag stays set when the output stops by other means, so both are asked.
bool AudioSource::is_playing() const { return playing_ && services().audio().music_playing(); }

void AudioSource::set_volume(float v) {
    // 1.5 becomes 1; a stopped source keeps the value for its next play().
    volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (playing_) services().audio().set_music_volume(volume_);
}

double AudioSource::position() const { return services().audio().music_position(); }

}  // namespace nr
