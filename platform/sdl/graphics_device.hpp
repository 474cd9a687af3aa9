#pragma once
#include <filesystem>

namespace nr {

/// False only where the system plainly has no graphics device: on desktop Linux, nothing under
/// `<dev>/dri` and no NVIDIA control device. A GL driver there can only be a software rasteriser,
/// so the window skips the GL context it would only throw away (its threads and shader compiler
/// are most of a start-up on a virtual display). True everywhere else.
bool graphics_device_present(const std::filesystem::path& dev = "/dev");

}  // namespace nr
