/*
 * Checks how a graphics device is recognised from the entries of a device folder. Each case builds
 * a fake folder in the temporary directory, asks graphics_device_present about it and wipes it
 * before the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/graphics_device.hpp"

using namespace nr;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* what;
    std::vector<std::string> dirs, files;  // made under the fake /dev
    bool present;
};

TEST(GraphicsDevice, SeenUnderDevOnlyWhenADriverIsThere) {
    const Case cases[] = {
        {"nothing at all", {}, {}, false},
        {"an empty dri folder", {"dri"}, {}, false},
        {"a render node", {"dri"}, {"dri/renderD128"}, true},
        {"a card only", {"dri"}, {"dri/card0"}, true},
        {"an NVIDIA control device", {}, {"nvidiactl"}, true},
        {"a dri file instead of a folder", {}, {"dri"}, false},
        {"unrelated devices", {"input", "snd"}, {"null", "tty0"}, false},
    };
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("nr_graphics_device_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // Entries of the previous case would otherwise still be there and could turn an expected
        // no into a yes.
        fs::remove_all(root);
        fs::create_directories(root);
        // Folders come first because an ofstream does not create the ones in its path.
        for (const std::string& d : c.dirs) fs::create_directories(root / d);
        for (const std::string& f : c.files) std::ofstream(root / f).put('x');
        EXPECT_EQ(graphics_device_present(root), c.present) << c.what;
    }
    fs::remove_all(root);
    EXPECT_FALSE(graphics_device_present(root)) << "a missing /dev";
}

}  // namespace
