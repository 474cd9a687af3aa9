#pragma once
// A fixture for tests that build the whole scene and drive it as a player would: find an object
// by the end of its path, run frames, press a button and let one frame take it.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/label.hpp"
#include "support/scene_holder.hpp"

namespace nr::test {

class WholeScene : public ::testing::Test, public SceneHolder {
protected:
    static constexpr float frame_time = 1.0f / 60.0f;

    WholeScene() = default;
    explicit WholeScene(std::uint32_t seed) : SceneHolder(seed) {}

    /// The one object whose path ends in `suffix` (throws when none or several).
    SceneObject& one(const std::string& suffix) {
        auto found = find_all_by_suffix(suffix);
        if (found.size() != 1) throw std::runtime_error("no unique " + suffix);
        return *found.front();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner.frame(frame_time);
    }
    /// Presses the button and runs the frame that takes it (SceneHolder::press presses only).
    void press(const std::string& suffix) {
        ASSERT_TRUE(SceneHolder::press(one(suffix))) << suffix;
        frames(1);
    }
    std::string text(const std::string& suffix) { return one(suffix).get_component<Label>()->text; }
};

}  // namespace nr::test
