// The frame with the most writes in a level-100 autoplay wave, committed in one transaction to a
// store on disk (goal: at most 2 ms). The autoplay bot plays the level-100 wave on map 0 with
// every place bought and a tower on each; a store in front of the game's notes, frame by frame,
// the keys whose value changed (what the store on disk would commit at that frame's end), from
// the wave's first frame to the frame after its end, where the bot spends what the wave paid.
// The timed part writes that frame's keys into a store on disk that holds a played match, and
// flushes: one transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <variant>

#include "bench/match_bench.hpp"
#include "content/autoplay_bot.hpp"
#include "platform/memory_settings.hpp"
#include "platform/sqlite_settings.hpp"

namespace {

using namespace nr;

constexpr int kLevel = 100;
constexpr float kFrame = 1.0f / 60.0f;

using Value = std::variant<int, float>;
using Writes = std::map<std::string, Value, std::less<>>;

// Passes everything to the game's store and keeps the keys each frame changed.
class FrameRecorder : public Settings {
public:
    explicit FrameRecorder(Settings& inner) : inner_(inner) {}
    int get_int(std::string_view key, int def) const override { return inner_.get_int(key, def); }
    float get_float(std::string_view key, float def) const override { return inner_.get_float(key, def); }
    std::vector<StoredValue> entries() const override { return inner_.entries(); }
    void set_int(std::string_view key, int value) override {
        // A different default tells an absent key from one that holds `value`.
        if (inner_.get_int(key, value == 0 ? 1 : 0) != value) note(key, value);
        inner_.set_int(key, value);
    }
    void set_float(std::string_view key, float value) override {
        const float now = inner_.get_float(key, std::numeric_limits<float>::quiet_NaN());
        if (std::bit_cast<std::uint32_t>(now) != std::bit_cast<std::uint32_t>(value)) note(key, value);
        inner_.set_float(key, value);
    }
    // The frame's end: the busiest recorded frame so far is kept.
    bool flush() override {
        if (recording && frame_.size() > busiest.size()) busiest = frame_;
        frame_.clear();
        ++frames;
        return inner_.flush();
    }

    bool recording = false;
    Writes busiest;
    long long frames = 0;

private:
    void note(std::string_view key, Value v) {
        if (recording) frame_.insert_or_assign(std::string(key), v);
    }
    Settings& inner_;
    Writes frame_;
};

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

// Plays the level-100 wave and returns its busiest frame's writes; `frames` gets the frames played.
Writes busiest_frame_of_wave(long long& frames, std::string& error) {
    MemorySettings memory;
    FrameRecorder recorder(memory);
    test::SceneHolder scene(recorder, 3);
    Runner& runner = scene.runner;
    build_main_scene(scene, Assets{NR_ASSETS_DIR});
    NullBuffer null_buffer;
    std::ostream null_out(&null_buffer);
    auto bot = make_autoplay_bot(scene, 0, 1000, null_out);
    bench::start_bot_match(scene, runner, *bot, kLevel, 2000, kFrame);
    Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;
    const long long first = recorder.frames;
    bool after_end = false;
    while (!bot->done()) {
        const int level = im.Current_Level;
        if (level > kLevel && after_end) break;
        after_end = level > kLevel;
        recorder.recording = true;
        bot->before_frame();
        runner.frame(kFrame);
    }
    frames = recorder.frames - first;
    if (im.Current_Level != kLevel + 1) error = "the bot did not finish the level-100 wave";
    return recorder.busiest;
}

void BM_SettingsBusiestAutoplayFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    long long frames = 0;
    std::string error;
    const Writes writes = busiest_frame_of_wave(frames, error);
    if (!error.empty() || writes.empty()) {
        state.SkipWithError(error.empty() ? "no frame of the wave wrote anything" : error.c_str());
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("nr_bench_busiest_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        SqliteSettings store(dir.string());
        // A store that has been played on: the match's keys are all there.
        for (int i = 0; i < keys::max_places; ++i)
            for (std::string_view name : keys::tower_names) store.set_int(keys::tower(i, name), keys::no_tower);
        bench::store_match(store, kLevel, 2000);
        for (const auto& [key, value] : writes) {
            if (const int* i = std::get_if<int>(&value)) store.set_int(key, *i);
            else store.set_float(key, std::get<float>(value));
        }
        store.flush();
        const int commits_before = store.commits();

        int round = 0;
        for (auto _ : state) {
            // Every other round writes a neighbouring value, so each write is a real change.
            const int shift = ++round % 2;
            for (const auto& [key, value] : writes) {
                if (const int* i = std::get_if<int>(&value)) store.set_int(key, *i + shift);
                else store.set_float(key, std::get<float>(value) + static_cast<float>(shift));
            }
            store.flush();
        }
        if (store.commits() - commits_before != static_cast<int>(state.iterations()))
            state.SkipWithError("a flush did not commit exactly once");
    }
    fs::remove_all(dir);
    std::string names;
    for (const auto& entry : writes) names += (names.empty() ? "" : ", ") + entry.first;
    if (names.size() > 120) names = names.substr(0, 117) + "...";
    state.SetLabel(names);
    state.counters["keys_written"] = static_cast<double>(writes.size());
    state.counters["frames_in_wave"] = static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_SettingsBusiestAutoplayFrame)->Unit(benchmark::kMicrosecond);
