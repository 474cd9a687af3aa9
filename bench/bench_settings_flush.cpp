// 1,000 changed settings committed by one flush to a store on disk (goal: at most 2 ms).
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

}  // namespace

BENCHMARK(BM_SettingsFlush1000Writes)->Unit(benchmark::kMicrosecond);
