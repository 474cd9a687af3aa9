#include "app/sdl_module.hpp"

#if defined(__EMSCRIPTEN__)
// A page links the backend in: there is nothing to load.
extern "C" const nr::BackendModule* nineroads_sdl_module();
#else
#include <dlfcn.h>
#endif

#include <string>
#include <system_error>

namespace nr {

std::filesystem::path program_dir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

#if defined(__EMSCRIPTEN__)
const BackendModule& sdl_module() { return *nineroads_sdl_module(); }
#else
const BackendModule& sdl_module() {
    static const BackendModule* loaded = nullptr;
    if (loaded) return *loaded;
    const std::string file = (program_dir() / backend_module_file).string();
    // Never closed: backends, SDL's own exit handlers and the audio thread live in it.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw BackendError(std::string("cannot load the SDL backend: ") + dlerror());
    using Entry = const BackendModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, backend_module_entry));
    if (!entry) throw BackendError("cannot load the SDL backend: " + file + " has no " + backend_module_entry);
    loaded = entry();
    return *loaded;
}
#endif

}  // namespace nr
