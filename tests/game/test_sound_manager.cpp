/*
 * Checks the music switch and the sound effects against an output that makes no sound. SoundScene
 * builds a player with an AudioSource and a Sound_Manager, and a button whose click calls
 * Sound_ON_OFF. A test runs a frame to launch the music, presses the button, and then reads both
 * the source in the scene and the output behind it. The effects share that switch, and they must
 * be registered in the order of their enum because they are started by number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "game/data/sound_effects.hpp"
#include "game/shell/sound_manager.hpp"
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/memory_settings.hpp"
#include "platform/scene_services.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

// The silent output, counting how often a clip is started.
class CountingAudio : public SilentAudio {
public:
    int starts = 0;
    bool looped = false;
    // Counts the start, then passes the call on so that the base class still handles it; the tests
    // read clip and volume from this same object.
    void play_music(const std::string& path, bool loop, float volume) override {
        ++starts;
        looped = loop;
        SilentAudio::play_music(path, loop, volume);
    }
};

struct SoundScene : test::SceneHolder {
    CountingAudio audio;
    Sound_Manager* sound = nullptr;
    SceneObject* btn = nullptr;
    // Both pictures come from the base's services, which exist before these initialisers run.
    Picture on = services.resources().load_picture("Image/UI/Sound_ON");
    Picture off = services.resources().load_picture("Image/UI/Sound_OFF");

    SoundScene() {
        // Set before the first frame, so the launch music already goes through the counter.
        services.set_audio(&audio);
        SceneObject& player = create("Sound_Manager");
        player.add_component<AudioSource>();
        sound = &player.add_component<Sound_Manager>();
        sound->Background_Music = "Sound/bgm.wav";
        btn = &create("Sound_Btn");
        btn->add_component<Image>().picture = on;
        sound->Sound_Btn = btn;
        sound->Sound_ON = on;
        sound->Sound_OFF = off;
        // A member cannot be captured by name, so a local copy of the pointer goes into the click
        // handler.
        Sound_Manager* s = sound;
        btn->add_component<Button>().on_click([s] { s->Sound_ON_OFF(); });
    }
    Picture shown() const { return btn->get_component<Image>()->picture; }
};

TEST(SoundManager, LaunchPlaysTheMusicLoopingAtFullVolume) {
    SoundScene s;
    s.runner.frame(0.0f);
    ASSERT_NE(s.sound->musicplayer, nullptr);
    // The fixture never sets musicplayer; after the launch it must be the source on the manager's
    // own object.
    EXPECT_EQ(s.sound->musicplayer, s.find("Sound_Manager")->get_component<AudioSource>());
    EXPECT_EQ(s.audio.clip(), "Sound/bgm.wav");
    EXPECT_EQ(s.audio.starts, 1);
    EXPECT_TRUE(s.audio.looped);
    EXPECT_TRUE(s.sound->musicplayer->loop);
    EXPECT_TRUE(s.sound->musicplayer->is_playing());
    EXPECT_EQ(s.audio.volume(), 1.0f);
}

TEST(SoundManager, SwitchingOffKeepsPlayingSilentlyAndOnGoesOn) {
    SoundScene s;
    s.runner.frame(0.0f);
    ASSERT_TRUE(s.press(*s.btn));
    EXPECT_EQ(s.sound->musicplayer->volume(), 0.0f);
    EXPECT_EQ(s.audio.volume(), 0.0f);
    EXPECT_TRUE(s.sound->musicplayer->is_playing()) << "off is silent, not stopped";
    EXPECT_TRUE(s.audio.music_playing());
    EXPECT_EQ(s.shown(), s.off);

    // A second passes in silence before the next press; the launch must remain the only start
    // counted.
    s.runner.frame(1.0f);
    ASSERT_TRUE(s.press(*s.btn));
    EXPECT_EQ(s.audio.volume(), 1.0f);
    EXPECT_EQ(s.shown(), s.on);
    EXPECT_EQ(s.audio.starts, 1) << "on again continues the music instead of restarting it";
    EXPECT_TRUE(s.sound->musicplayer->is_playing());
}

TEST(SoundManager, EveryLaunchStartsWithTheMusicOn) {
    {
        SoundScene first;
        first.runner.frame(0.0f);
        // The first scene ends switched off and is destroyed before the second is built, which
        // then stands for a new launch.
        first.press(*first.btn);
        ASSERT_EQ(first.audio.volume(), 0.0f);
        EXPECT_EQ(first.settings.size(), 0u) << "nothing of the switch is stored";
    }
    SoundScene second;
    second.runner.frame(0.0f);
    EXPECT_EQ(second.audio.volume(), 1.0f);
    EXPECT_TRUE(second.audio.music_playing());
}

TEST(SoundManager, PlaysoundRestartsAnySourceAtFullVolume) {
    SoundScene s;
    s.runner.frame(0.0f);
    // Silenced first, so the full volume expected below has to come from playsound.
    s.sound->musicplayer->set_volume(0.0f);
    Sound_Manager::playsound("Sound/other.wav", *s.sound->musicplayer);
    EXPECT_EQ(s.audio.clip(), "Sound/other.wav");
    EXPECT_EQ(s.audio.volume(), 1.0f);
    // The launch was the first start, playsound the second.
    EXPECT_EQ(s.audio.starts, 2);
}

}  // namespace

namespace {

// One switch for all sound: off silences the effects with the music, on brings both back.
TEST(SoundManager, TheButtonSilencesTheEffectsWithTheMusic) {
    SoundScene s;
    register_sound_effects(s.services.sounds());
    s.runner.frame(1.0f / 60);
    play_sfx(s.services, Sfx::Hit);
    EXPECT_EQ(s.services.sounds().starts(static_cast<int>(Sfx::Hit)), 1u);
    s.press(*s.btn);
    EXPECT_TRUE(s.services.sounds().muted());
    EXPECT_EQ(s.sound->musicplayer->volume(), 0.0f);
    // Ten tries, each after a frame of its own, must leave the count at the 1 from before the
    // switch.
    for (int i = 0; i < 10; ++i) {
        s.runner.frame(1.0f / 60);
        play_sfx(s.services, Sfx::Hit);
    }
    EXPECT_EQ(s.services.sounds().starts(static_cast<int>(Sfx::Hit)), 1u) << "no effect while off";
    s.press(*s.btn);
    EXPECT_FALSE(s.services.sounds().muted());
    play_sfx(s.services, Sfx::Hit);
    // Only the try made after switching on is added, 1 + 1 = 2; the ten silent ones are not caught
    // up.
    EXPECT_EQ(s.services.sounds().starts(static_cast<int>(Sfx::Hit)), 2u);
}

// Every effect has its clip among the generated assets, and the names are what scripts use.
TEST(SoundEffects, EveryEffectIsRegisteredInOrderWithItsClip) {
    MemorySettings settings;
    SceneServices services{settings};
    register_sound_effects(services.sounds());
    ASSERT_EQ(services.sounds().size(), static_cast<int>(Sfx::Count));
    for (int i = 0; i < static_cast<int>(Sfx::Count); ++i) {
        EXPECT_EQ(services.sounds().name(i), sfx_names[static_cast<std::size_t>(i)]);
        const auto clip = std::filesystem::path(NR_ASSETS_DIR) / "Sound" / "sfx" / (services.sounds().name(i) + ".wav");
        EXPECT_TRUE(std::filesystem::exists(clip)) << clip;
        // A WAV header alone normally takes 44 bytes, so this size also rules out a clip with a
        // header and no sound.
        EXPECT_GT(std::filesystem::file_size(clip), 1000u) << clip;
    }
    register_sound_effects(services.sounds());
    EXPECT_EQ(services.sounds().size(), static_cast<int>(Sfx::Count)) << "registering again changes nothing";
    // A board that already numbered another effect first cannot take them in order.
    MemorySettings other_settings;
    SceneServices other{other_settings};
    // This takes number 0, which the first effect needs for its number to match its enum value.
    other.sounds().add("intro", "Sound/intro.wav");
    EXPECT_THROW(register_sound_effects(other.sounds()), std::logic_error);
}

}  // namespace
