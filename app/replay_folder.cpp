#include "app/replay_folder.hpp"

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

namespace nr {

namespace {

bool is_replay_name(const std::string& name) {
    return name.size() > 11 && name.rfind("replay-", 0) == 0 && name.substr(name.size() - 4) == ".txt";
}

}  // namespace

std::filesystem::path new_replay_file(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);

    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    fs::path file = dir / ("replay-" + std::string(stamp) + ".txt");
    // Two games started in one second: the later one gets a suffix that still sorts after.
    for (int n = 2; fs::exists(file, ec); ++n) file = dir / ("replay-" + std::string(stamp) + "_" + std::to_string(n) + ".txt");

    // Names sort by time, so the first ones are the oldest.
    std::vector<fs::path> old;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && is_replay_name(it->path().filename().string())) old.push_back(it->path());
    std::sort(old.begin(), old.end());
    while (old.size() > static_cast<std::size_t>(kept_replays - 1)) {
        fs::remove(old.front(), ec);
        old.erase(old.begin());
    }
    return file;
}

}  // namespace nr
