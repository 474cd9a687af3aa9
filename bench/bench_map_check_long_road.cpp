// Checking a map with a long road: 80,001 road entries (a staircase of 20,000 steps, each step
// paved by its own piece) must parse and pass every rule in well under a second. The rules look
// only at the pieces and stretches of each line, so the time grows with the road's length, not
// with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "content/map_file.hpp"

namespace {

std::string staircase(int steps) {
    std::string road = R"({"name": "S", "x": -300, "y": -300})";
    double x = -300, y = -300;
    const double d = 0.03;
    auto num = [](double v) { return std::to_string(v); };
    for (int k = 0; k < steps; ++k) {
        road += R"(, {"name": "H", "x": )" + num(x + d / 2) + R"(, "y": )" + num(y) + R"(, "w": )" + num(d + 100) + R"(, "h": 100})";
        x += d;
        road += R"(, {"name": "B", "x": )" + num(x) + R"(, "y": )" + num(y) + "}";
        road += R"(, {"name": "V", "x": )" + num(x) + R"(, "y": )" + num(y + d / 2) + R"(, "w": 100, "h": )" + num(d + 100) + "}";
        y += d;
        road += R"(, {"name": ")" + std::string(k + 1 < steps ? "B" : "BB") + R"(", "x": )" + num(x) + R"(, "y": )" + num(y) + "}";
    }
    return R"({"name": "Long", "road": [)" + road + R"(], "places": [{"name": "", "x": 400, "y": 600}]})";
}

void BM_MapCheckLongRoad(benchmark::State& state) {
    const std::string text = staircase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nr::MapData map = nr::parse_map(text, "Long.json");
        benchmark::DoNotOptimize(map);
    }
    state.counters["road_entries"] = static_cast<double>(4 * state.range(0) + 1);
}
BENCHMARK(BM_MapCheckLongRoad)->Arg(2'500)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
