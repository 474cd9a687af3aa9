#include "platform/sdl/graphics_device.hpp"

#include <system_error>

namespace nr {

bool graphics_device_present(const std::filesystem::path& dev) {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dev / "nvidiactl", ec)) return true;
    // Render nodes and cards alike: any entry means a kernel graphics driver is there.
    fs::directory_iterator dri(dev / "dri", ec);
    return !ec && dri != fs::directory_iterator();
#else
    (void)dev;
    return true;
#endif
}

}  // namespace nr
