/*
 * Checks how SdlAudio opens a device, reports failure and controls looping music, with no sound
 * card in the machine. The fixture points SDL's driver hint at the dummy driver before each test
 * body, and tests that need a failing open replace the hint first. Results are read back from the
 * object, from SDL and SDL_mixer's global state, and from the debug log. That log is shared by the
 * whole process, so it is cleared just before the call whose lines are counted.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/debug_log.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "shot.hpp"

using namespace nr;

namespace {

// Half a second of a 440 Hz tone, 16-bit mono PCM.
void write_tone(const std::filesystem::path& file) {
    // 44100 / 2 gives 22050 samples of two bytes each, so the data chunk holds 44100 bytes.
    const std::uint32_t rate = 44100, samples = rate / 2, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The value goes through int16_t first because half of the wave is negative; the second cast
    // keeps its bit pattern for u16.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

// Counts matching lines, not matches within a line, so a result of 1 means the message was logged
// once since the last clear.
long log_lines_with(const std::string& needle) {
    return std::count_if(debug_log_lines().begin(), debug_log_lines().end(),
                         [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

// The dummy driver is a real SDL audio device that plays into nothing: no sound card needed.
struct SdlAudioTest : ::testing::Test {
    std::filesystem::path assets = test::fresh_dir("audio");
    SdlAudioTest() { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
    // The hint is global to the process, so it is reset here to keep later tests from inheriting
    // it.
    ~SdlAudioTest() override {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        test::drop_dir(assets);
    }
};

TEST_F(SdlAudioTest, NoDeviceMeansNullAndALogLine) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no_such_audio_driver");
    clear_debug_log();
    EXPECT_EQ(SdlAudio::open(assets), nullptr);
    EXPECT_EQ(log_lines_with("no audio device: "), 1);
    EXPECT_EQ(log_lines_with("the game goes on silent"), 1);
}

// A driver that starts but has no device to open (here the disk driver, whose file cannot be
// made): the game goes on silent, SDL's audio is left up, and the next open chooses the driver again.
TEST_F(SdlAudioTest, AFailedOpenLeavesAudioUpAndTheNextOpenChoosesTheDriverAgain) {
    const std::string unwritable = (assets / "no_such_folder" / "out.raw").string();
    setenv("SDL_DISKAUDIOFILE", unwritable.c_str(), 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    clear_debug_log();
    EXPECT_EQ(SdlAudio::open(assets), nullptr);
    // Removed before the checks, because a failing ASSERT below would leave the test early with
    // the variable still set.
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(log_lines_with("no audio device: "), 1);
    EXPECT_TRUE(SdlAudio::subsystem_left_up());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // SDL picks its driver when the audio subsystem starts, so a new hint has no effect on one
    // that is already up.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto audio = SdlAudio::open(assets);
    ASSERT_TRUE(audio) << "the driver asked for now is used, not the one left up";
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_FALSE(SdlAudio::subsystem_left_up());
    audio.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "an open device's audio is taken down with it";
}

TEST_F(SdlAudioTest, PlaysLoopsChangesVolumeAndStops) {
    std::filesystem::create_directories(assets / "Sound");
    write_tone(assets / "Sound" / "tone.wav");
    auto audio = SdlAudio::open(assets);
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->has_device());
    EXPECT_FALSE(audio->music_playing());
    audio->play_music("Sound/tone.wav", true, 0.5f);
    EXPECT_TRUE(audio->music_playing());
    // Passing -1 reads the volume without changing it; 0.5 of SDL_mixer's 128 steps is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio->set_music_volume(0.0f);
    EXPECT_TRUE(audio->music_playing()) << "volume 0 still plays";
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    audio->set_music_volume(3.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "clamped";
    double pos = audio->music_position();
    EXPECT_GE(pos, 0.0);
    // The tone lasts 22050 / 44100 = 0.5 s, and the small margin is for floating-point rounding.
    EXPECT_LE(pos, 0.5 + 1e-6) << "a looping clip's position stays within the clip";
    audio->stop_music();
    EXPECT_FALSE(audio->music_playing());
    EXPECT_EQ(audio->music_position(), 0.0);
}

TEST_F(SdlAudioTest, MissingClipIsLoggedAndNothingPlays) {
    auto audio = SdlAudio::open(assets);
    ASSERT_TRUE(audio);
    clear_debug_log();
    audio->play_music("Sound/none.wav", true, 1.0f);
    EXPECT_FALSE(audio->music_playing());
    EXPECT_EQ(log_lines_with("Sound/none.wav"), 1);
}

}  // namespace
