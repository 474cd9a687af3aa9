#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/picture.hpp"

namespace nr {

class AudioSource;

/// The background music: starts it at launch and lets the sound button silence it, together with
/// every sound effect. Off keeps the music playing at volume 0, so switching it on again goes on
/// where it has got to.
/// The choice is not stored; every launch starts with the music on.
class Sound_Manager : public ComponentOf<Sound_Manager> {
public:
    /// The audio source on this component's object (found in start()).
    AudioSource* musicplayer = nullptr;
    /// The music clip, relative to the assets ("Sound/bgm.wav").
    std::string Background_Music;
    /// The sound button; its image shows the state.
    ObjectRef Sound_Btn;
    /// The button's picture while the music is audible.
    Picture Sound_ON;
    /// The button's picture while the music is silent.
    Picture Sound_OFF;

    /// Takes the object's audio source and starts the music.
    void start() override;

    /// Plays `clip` on `source` from its beginning, looping, at volume 1.
    static void playsound(const std::string& clip, AudioSource& source);
    /// The sound button: silences the music or makes it audible again.
    void Sound_ON_OFF();
};

}  // namespace nr
