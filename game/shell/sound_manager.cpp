#include "game/shell/sound_manager.hpp"

#include "platform/audio.hpp"
#include "platform/image.hpp"
#include "platform/scene_services.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void Sound_Manager::start() {
    musicplayer = object().get_component<AudioSource>();
    if (musicplayer) playsound(Background_Music, *musicplayer);
}

void Sound_Manager::playsound(const std::string& clip, AudioSource& source) {
    source.clip = clip;
    source.loop = true;
    // play() starts the clip from its beginning, which is the position 0 the music wants.
    source.set_volume(1.0f);
    source.play();
}

void Sound_Manager::Sound_ON_OFF() {
    if (!musicplayer) return;
    SceneObject* btn = Sound_Btn.get();
    Image* look = btn ? btn->get_component<Image>() : nullptr;
    // One switch for all sound: the effects follow the music.
    if (musicplayer->volume() > 0.0f) {
        musicplayer->set_volume(0.0f);
        services().sounds().set_muted(true);
        if (look) look->picture = Sound_OFF;
    } else {
        musicplayer->set_volume(1.0f);
        services().sounds().set_muted(false);
        if (look) look->picture = Sound_ON;
    }
}

}  // namespace nr
