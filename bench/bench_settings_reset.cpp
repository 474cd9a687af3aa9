// Reset of a saved match: 1,100 tower keys back to 100 and four counters, then one flush.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sqlite_settings.hpp"

namespace {

// Fills an on-disk store with a full match, then times overwriting it with starting values and one
// flush. The key strings are built once beforehand, so the timed part pays for no string building.
// The untimed refill before each reset is what makes every timed write a real change.
const char* const kNames[] = {"Wood Tower",  "Stone Tower",     "Snow Tower",   "Water Tower",
                              "Fire Tower",  "Laser Tower",     "Bomb Tower",   "Lightning Tower",
                              "Random Tower", "Half Tower",     "Money Tower"};

void BM_SettingsResetMatch(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nr_bench_settings_reset_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        nr::SqliteSettings settings(dir.string());
        std::vector<std::string> keys;
        // Keys lie place by place, 11 to a place, and the refill relies on that order: "2Snow
        // Tower" is at 2 * 11 + 2 = 24.
        for (int i = 0; i < 100; ++i)
            for (const char* name : kNames) keys.push_back(std::to_string(i) + name);

        for (auto _ : state) {
            // Untimed: a match where every place holds every tower, the worst case for a reset.
            state.PauseTiming();
            // The values run from 0 to 99, so none already equals the 100 that the reset writes.
            for (int i = 0; i < 100; ++i)
                for (int k = 0; k < 11; ++k) settings.set_int(keys[static_cast<std::size_t>(i * 11 + k)], i);
            settings.set_int("unrock_count", 100);
            settings.set_int("current_level", 40);
            settings.set_int("life", 3);
            settings.set_int("money", 123456);
            settings.flush();
            state.ResumeTiming();

            for (const auto& k : keys) settings.set_int(k, 100);
            settings.set_int("unrock_count", 0);
            settings.set_int("current_level", 1);
            settings.set_int("life", 100);
            settings.set_int("money", 400);
            // 100 places times 11 names plus four counters make 1,104; the count is taken before
            // the flush commits them.
            if (settings.pending() != 1104) state.SkipWithError("the reset did not change 1,104 keys");
            settings.flush();
        }
        // Each iteration flushes twice, once for the refill and once for the reset, so 10
        // iterations must give 20 commits.
        if (settings.commits() != 2 * static_cast<int>(state.iterations()))
            state.SkipWithError("a flush did not commit exactly once");
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SettingsResetMatch)->Unit(benchmark::kMicrosecond);
