#pragma once
#include <filesystem>

#include "platform/sdl/backend_module.hpp"

namespace nr {

/// The SDL backend module, loaded from next to the program on the first call and kept loaded;
/// throws BackendError naming the file when it cannot be loaded.
const BackendModule& sdl_module();

/// The folder the running program's file is in (empty when the system does not say).
std::filesystem::path program_dir();

}  // namespace nr
