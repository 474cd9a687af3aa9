// The sound effects' rules: a voice limit with the oldest taken over, no restart of the same
// effect within 50 ms, silence while muted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/memory_settings.hpp"
#include "platform/scene_services.hpp"
#include "platform/sound_board.hpp"

using namespace nr;

namespace {

// Records what the board asks of the output; voices stay busy until told otherwise.
class RecordingAudio : public SilentAudio {
public:
    struct Play {
        int handle;
        int voice;
    };
    std::vector<Play> plays;
    std::vector<std::string> loaded;
    bool busy[SoundBoard::voice_count] = {};
    int stops = 0;
    int load_effect(const std::string& path) override {
        loaded.push_back(path);
        return static_cast<int>(loaded.size()) - 1;
    }
    void play_effect(int handle, int voice) override {
        plays.push_back({handle, voice});
        busy[voice] = true;
    }
    bool effect_voice_busy(int voice) const override { return busy[voice]; }
    void stop_effects() override { ++stops; }
};

TEST(SoundBoard, NamesNumbersAndClipsLoadedOnce) {
    SoundBoard board;
    RecordingAudio out;
    EXPECT_EQ(board.add("hit", "Sound/sfx/hit.wav"), 0);
    board.set_output(&out);
    EXPECT_EQ(board.add("kill", "Sound/sfx/kill.wav"), 1);
    EXPECT_EQ(board.add("hit", "other.wav"), 0) << "a name keeps its first number";
    EXPECT_EQ(out.loaded, (std::vector<std::string>{"Sound/sfx/hit.wav", "Sound/sfx/kill.wav"}));
    EXPECT_EQ(board.find("kill"), 1);
    EXPECT_EQ(board.find("nothing"), -1);
    EXPECT_EQ(board.name(7), "");
    EXPECT_FALSE(board.play(7, 0.0)) << "an unknown number plays nothing";
    EXPECT_FALSE(board.play(-1, 0.0));
}

TEST(SoundBoard, TheSameEffectStartsAtMostOncePer50Ms) {
    SoundBoard board;
    const auto hit = board.add("hit", "h.wav");
    const auto kill = board.add("kill", "k.wav");
    struct Case {
        SoundBoard::Id id;
        double at;
        bool starts;
    };
    for (const Case& c : {Case{hit, 1.000, true}, Case{hit, 1.000, false}, Case{hit, 1.049, false},
                          Case{kill, 1.010, true}, Case{hit, 1.050, true}, Case{hit, 1.080, false},
                          Case{hit, 1.200, true}})
        EXPECT_EQ(board.play(c.id, c.at), c.starts) << board.name(c.id) << " at " << c.at;
    EXPECT_EQ(board.starts(hit), 3u);
    EXPECT_EQ(board.starts(kill), 1u);
}

TEST(SoundBoard, AllVoicesBusyTheOldestIsTakenOver) {
    SoundBoard board;
    RecordingAudio out;
    board.set_output(&out);
    std::vector<SoundBoard::Id> ids;
    for (int i = 0; i < SoundBoard::voice_count + 2; ++i)
        ids.push_back(board.add("fx" + std::to_string(i), "fx.wav"));
    for (int i = 0; i < SoundBoard::voice_count; ++i) ASSERT_TRUE(board.play(ids[i], 0.1 * i));
    for (int i = 0; i < SoundBoard::voice_count; ++i) EXPECT_EQ(out.plays[i].voice, i) << "free voices first";
    // Every voice busy: the next one takes voice 0 (started first), the one after voice 1.
    ASSERT_TRUE(board.play(ids[SoundBoard::voice_count], 5.0));
    EXPECT_EQ(out.plays.back().voice, 0);
    ASSERT_TRUE(board.play(ids[SoundBoard::voice_count + 1], 5.1));
    EXPECT_EQ(out.plays.back().voice, 1);
    // A voice that has gone quiet is taken before any busy one.
    out.busy[5] = false;
    ASSERT_TRUE(board.play(ids[0], 6.0));
    EXPECT_EQ(out.plays.back().voice, 5);
}

TEST(SoundBoard, MutedNothingStartsAndPlayingVoicesStop) {
    SoundBoard board;
    RecordingAudio out;
    board.set_output(&out);
    const auto hit = board.add("hit", "h.wav");
    board.set_muted(true);
    EXPECT_EQ(out.stops, 1);
    EXPECT_FALSE(board.play(hit, 1.0));
    EXPECT_TRUE(out.plays.empty());
    EXPECT_EQ(board.starts(hit), 0u);
    board.set_muted(false);
    EXPECT_TRUE(board.play(hit, 1.01)) << "a muted call does not count for the 50 ms";
}

TEST(SoundBoard, TheSceneTimesEffectsByRealTime) {
    // At x4 four frames of game time share one shown frame: their hits are one sound.
    MemorySettings settings;
    SceneServices services{settings};
    const auto hit = services.sounds().add("hit", "h.wav");
    services.play_sound(hit);
    services.advance_time(1.0f);  // game time alone does not count
    services.play_sound(hit);
    EXPECT_EQ(services.sounds().starts(hit), 1u);
    services.advance_real_time(0.06f);
    services.play_sound(hit);
    EXPECT_EQ(services.sounds().starts(hit), 2u);
}

}  // namespace
