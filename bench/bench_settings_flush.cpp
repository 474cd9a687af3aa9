// 1,000 changed settings committed by one flush to a store on disk (goal: at most 2 ms), and the
// usual frame's commit of two keys with the caches cold.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sqlite_settings.hpp"

namespace {

void BM_SettingsFlush1000Writes(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nr_bench_settings_flush_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        nr::SqliteSettings settings(dir.string());
        std::vector<std::string> keys;
        for (int i = 0; i < 1000; ++i) keys.push_back(std::to_string(i) + "Stone Tower");
        // The rows exist already, as in a store that has been played on.
        for (const auto& k : keys) settings.set_int(k, 100);
        settings.flush();

        int round = 0;
        for (auto _ : state) {
            ++round;  // new values each round, so every write is a real change
            for (int i = 0; i < 1000; ++i) settings.set_int(keys[i], round + i);
            settings.flush();
        }
        if (settings.commits() != static_cast<int>(state.iterations()) + 1)
            state.SkipWithError("a flush did not commit exactly once");
        state.counters["writes/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                        benchmark::Counter::kIsRate);
    }
    fs::remove_all(dir);
}

// The commit of a usual autoplay frame: the money and the life, on a store with a played match's
// 1,100 rows. Between commits the game runs a millisecond of frames, which leaves the store's code
// and pages out of the caches; the timed part starts from there, as every commit of a wave does.
void BM_SettingsFrameCommitColdCaches(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nr_bench_settings_frame_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        nr::SqliteSettings settings(dir.string());
        settings.set_int("life", 100);
        for (int i = 0; i < 1100; ++i) settings.set_int(std::to_string(i) + "Stone Tower", 100);
        settings.set_int("money", 0);
        settings.flush();
        // More than the last-level cache share of one core: what a millisecond of frames touches.
        std::vector<unsigned char> frames_memory(8 << 20);
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            for (std::size_t i = 0; i < frames_memory.size(); i += 64) ++frames_memory[i];
            ++round;
            state.ResumeTiming();
            settings.set_int("money", round);
            settings.set_int("life", 100 - round % 100);
            settings.flush();
        }
        benchmark::DoNotOptimize(frames_memory.data());
        if (settings.commits() != static_cast<int>(state.iterations()) + 1)
            state.SkipWithError("a frame did not commit exactly once");
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SettingsFlush1000Writes)->Unit(benchmark::kMicrosecond);
// Few enough commits that the log never reaches its checkpoint, as in one wave.
BENCHMARK(BM_SettingsFrameCommitColdCaches)->Unit(benchmark::kMicrosecond)->Iterations(400);
