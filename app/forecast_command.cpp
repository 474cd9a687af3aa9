/*
 * Rebuilds the board of a saved match from its stored values, lets the forecast jobs play copies
 * of it, waits for them and prints their summary as one line.
 */
#include "app/forecast_command.hpp"

#include <ostream>

#include "content/forecast_jobs.hpp"
#include "content/wave_forecast.hpp"
#include "game/data/saved_keys.hpp"
#include "platform/settings.hpp"

namespace nr {

int run_forecast(const Settings& store, const Assets& assets, std::uint32_t seed, int runs, std::ostream& out,
                 std::ostream& err) {
    // A missing key reads as 0, so an empty store is refused just like one without a match.
    if (store.get_int(keys::load, 0) != 1) {
        err << "nineroads: no saved match to forecast in this data folder\n";
        return 2;
    }
    BoardSnapshot board;
    board.store = store.entries();
    board.random = Random(seed);
    board.level = store.get_int(keys::current_level, 1);
    board.life = store.get_int(keys::life, 0);
    board.money = store.get_int(keys::money, 0);
    ForecastJobs jobs(assets, board, runs);
    jobs.wait();
    out << forecast_line(summarize(board.level, jobs.results())) << std::endl;
    return 0;
}

}  // namespace nr
