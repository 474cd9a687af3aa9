#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "content/assets.hpp"
#include "content/wave_forecast.hpp"

namespace nr {

/// The copies of one forecast, played on worker threads (one scene per thread, a copy at a time)
/// while the frame thread goes on: start(), then look at ready() each frame; the results are
/// read once it is. Copy 0 keeps the match's random state, the others take fresh seeds.
/// The only place of the game that starts threads: the web build (no std::jthread in its
/// library) plays the copies inside the constructor instead.
/// Dropping it asks the copies still playing to stop and waits for them.
class ForecastJobs {
public:
    /// Plays `runs` copies of `board` with the assets in `assets`, on up to `threads` workers
    /// (0: one less than the machine's cores, at least one).
    ForecastJobs(Assets assets, BoardSnapshot board, int runs, int threads = 0);
    ~ForecastJobs();
    ForecastJobs(const ForecastJobs&) = delete;
    ForecastJobs& operator=(const ForecastJobs&) = delete;

    /// True once every copy has played.
    bool ready() const { return left_.load(std::memory_order_acquire) == 0; }
    /// Blocks until every copy has played (headless runs, tests, the command line).
    void wait();
    /// The copies' outcomes by copy index; only once ready().
    const std::vector<ForecastRun>& results() const { return results_; }
    /// The board the copies play.
    const BoardSnapshot& board() const { return board_; }

private:
    struct Workers;
    void play(int index);

    Assets assets_;
    BoardSnapshot board_;
    std::vector<ForecastRun> results_;
    std::atomic<int> next_{0};
    std::atomic<int> left_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<Workers> workers_;
};

}  // namespace nr
