// The SDL backend module's entry (see platform/sdl/backend_module.hpp).
#include "platform/sdl/backend_module.hpp"

#include <SDL.h>

#include <exception>
#include <string>

namespace {

// Turns exceptions into a message and null, so none leaves through the function table. On success
// release() gives the caller ownership of the backend.
nr::SdlBackend* create_backend(const nr::SdlBackend::Options& options, std::string& error) {
    try {
        return nr::SdlBackend::create(options).release();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "the backend failed to start";
    }
    return nullptr;
}

std::string pref_path(const char* app, std::string& error) {
    char* p = SDL_GetPrefPath("", app);
    if (!p) {
        error = SDL_GetError();
        return {};
    }
    // SDL allocated the path, so it is copied and then given back with SDL_free.
    std::string dir(p);
    SDL_free(p);
    return dir;
}

void show_error_box(const char* title, const char* message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, nullptr);
}

// The initialisers are positional and must follow the field order of BackendModule.
constexpr nr::BackendModule kModule{create_backend, pref_path, show_error_box};

}  // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by name. The table is static
// and stays valid while the module is loaded.
extern "C" const nr::BackendModule* nineroads_sdl_module() { return &kModule; }
