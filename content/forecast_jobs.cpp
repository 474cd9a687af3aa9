#include "content/forecast_jobs.hpp"

#include <algorithm>

#if !defined(__EMSCRIPTEN__)
#define NR_FORECAST_THREADS 1
#include <thread>
#endif

#include "platform/background_priority.hpp"

namespace nr {

#ifdef NR_FORECAST_THREADS
struct ForecastJobs::Workers {
    std::vector<std::jthread> threads;
};
#else
struct ForecastJobs::Workers {};
#endif

ForecastJobs::ForecastJobs(Assets assets, BoardSnapshot board, int runs, int threads)
    : assets_(std::move(assets)), board_(std::move(board)), results_(static_cast<std::size_t>(std::max(0, runs))),
      left_(std::max(0, runs)), workers_(std::make_unique<Workers>()) {
#ifdef NR_FORECAST_THREADS
    if (threads <= 0) threads = std::max(1, usable_cores() - 1);
    threads = std::min(threads, runs);
    for (int t = 0; t < threads; ++t)
        workers_->threads.emplace_back([this] {
            // The copies use what the shown frames leave: on one core a frame must not wait for them.
            run_this_thread_in_background();
            // Each worker takes the next copy not yet taken until none is left.
            for (int i = next_.fetch_add(1); i < static_cast<int>(results_.size()); i = next_.fetch_add(1)) {
                if (stop_.load(std::memory_order_relaxed)) {
                    left_.fetch_sub(1, std::memory_order_acq_rel);
                    continue;
                }
                play(i);
            }
        });
#else
    (void)threads;
    for (int i = 0; i < static_cast<int>(results_.size()); ++i) play(i);
#endif
}

ForecastJobs::~ForecastJobs() {
#ifdef NR_FORECAST_THREADS
    stop_.store(true, std::memory_order_relaxed);
    workers_->threads.clear();  // joins
#endif
}

void ForecastJobs::wait() {
#ifdef NR_FORECAST_THREADS
    for (auto& t : workers_->threads)
        if (t.joinable()) t.join();
#endif
}

void ForecastJobs::play(int index) {
    const std::optional<std::uint32_t> seed =
        index == 0 ? std::nullopt : std::optional<std::uint32_t>(copy_seed(board_, index));
    ForecastRun run;
    try {
        run = play_copy(assets_, board_, seed, &stop_);
    } catch (...) {
        // A copy that cannot be built counts as not finished; the real game plays on.
        run = {};
    }
    results_[static_cast<std::size_t>(index)] = run;
    left_.fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace nr
