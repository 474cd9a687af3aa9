// The desktop program: its own frame loop paced by the clock, the SQLite store, nothing to do
// after quitting.
#include "platform/host.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/sqlite_settings.hpp"

namespace nr::host {

void run_frames(int refresh_hz, std::function<bool()> frame, std::function<void()> finished) {
    // One frame per refresh of the display. With vsync the present has already waited that long
    // and the sleep ends at once; without it (virtual displays, frames with nothing to redraw)
    // the sleep keeps the rate, so the loop never spins.
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, refresh_hz)));
    for (;;) {
        const auto start = Clock::now();
        if (!frame()) break;
        std::this_thread::sleep_until(start + period);
    }
    finished();
}

std::unique_ptr<Settings> open_player_store(const std::string& data_dir) {
    return std::make_unique<SqliteSettings>(data_dir);
}

bool files_last() { return true; }

bool take_back_press() { return false; }

void after_quit() {}

}  // namespace nr::host
