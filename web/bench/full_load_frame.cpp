// The full-load frame in the browser: the native benchmark's scene (100 monsters on the road, 100
// towers of all eleven kinds on map 0, shots out, a physics step every frame) timed with the
// page's clock. Browsers round that clock (to 0.1 ms without cross-origin isolation), so frames
// are timed in batches of one wave's worth and the median batch is divided by its frames.
// Prints "full-load frame: <median> ms (<fastest> to <slowest>) over <frames> frames".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "bench/match_bench.hpp"
#include "platform/memory_settings.hpp"

namespace {

using namespace nr;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.02f;
constexpr int kPlaces = 100;
constexpr int kOnRoad = 100;
constexpr int kFramesPerWave = 50;
constexpr int kBatches = 40;

int run() {
    MemorySettings settings;
    bench::store_match(settings, 150, 1000);
    bench::store_mixed_towers(settings, kPlaces);
    test::SceneHolder scene(settings, 7);
    Runner& runner = scene.runner;
    bench::build_and_start(scene, runner);
    bench::grow_places(scene, kPlaces);
    bench::press(scene, "Load_Btn");
    runner.frame(kFrame);
    bench::press(scene, "Start_Btn");
    Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;

    int towers = 0;
    for (SceneObject* place : bench::find_one(scene, "Easy0_Tower").children()) towers += place->child_count() > 0;
    if (towers != kPlaces) {
        std::printf("full-load frame: FAILED, the resume built %d towers, not %d\n", towers, kPlaces);
        return 1;
    }
    for (int i = 0; i < 10 * kFramesPerWave; ++i) {
        if (i % kFramesPerWave == 0) bench::rearm_wave(im, kOnRoad);
        runner.frame(kFrame);
    }
    std::vector<double> per_frame_ms;
    for (int b = 0; b < kBatches; ++b) {
        bench::rearm_wave(im, kOnRoad);
        const auto start = Clock::now();
        for (int i = 0; i < kFramesPerWave; ++i) runner.frame(kFrame);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        per_frame_ms.push_back(ms / kFramesPerWave);
    }
    if (im.Current_Level != 150) {
        std::printf("full-load frame: FAILED, the wave ended, so the frames were not of level 150\n");
        return 1;
    }
    std::sort(per_frame_ms.begin(), per_frame_ms.end());
    std::printf("full-load frame: %.4f ms (%.4f to %.4f) over %d frames\n", per_frame_ms[per_frame_ms.size() / 2],
                per_frame_ms.front(), per_frame_ms.back(), kBatches * kFramesPerWave);
    return 0;
}

}  // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& e) {
        std::printf("full-load frame: FAILED, %s\n", e.what());
        return 1;
    }
}
