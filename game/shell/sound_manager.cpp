#include "game/shell/sound_manager.hpp"

#include "platform/audio.hpp"
#include "platform/image.hpp"
#include "platform/scene_services.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void Sound_Manager::start() {
    // The player sits on this object and the switch has its picture: both checked when the scene is built.
    musicplayer = object().get_component<AudioSource>();
    playsound(Background_Music, *musicplayer);
}

void Sound_Manager::playsound(const std::string& clip, AudioSource& source) {
    source.clip = clip;
    source.loop = true;
    // play() starts the clip from its beginning, which is the position 0 the music wants.
    source.set_volume(1.0f);
    source.play();
}

void Sound_Manager::Sound_ON_OFF() {
    Image& look = *Sound_Btn.get()->get_component<Image>();
    // One switch for all sound: the effects follow the music.
    if (musicplayer->volume() > 0.0f) {
        musicplayer->set_volume(0.0f);
        services().sounds().set_muted(true);
        look.picture = Sound_OFF;
    } else {
        musicplayer->set_volume(1.0f);
        services().sounds().set_muted(false);
        look.picture = Sound_ON;
    }
}

}  // namespace nr
