#pragma once
#include <string>

#include "platform/sdl/sdl_backend.hpp"

namespace nr {

/// What the SDL backend module offers the program. The program loads the module (its file is
/// `backend_module_file`, next to the program) only when it needs SDL: a window, music, a
/// screenshot, label fitting, the per-user folder. So a headless run starts without SDL's libraries.
struct BackendModule {
    /// SdlBackend::create: a new backend the caller owns, or null with `error` set to why.
    SdlBackend* (*create_backend)(const SdlBackend::Options& options, std::string& error);
    /// SDL_GetPrefPath("", app): the per-user data folder, created when missing; empty with
    /// `error` set when the system has none.
    std::string (*pref_path)(const char* app, std::string& error);
    /// An error message box over the desktop (SDL_ShowSimpleMessageBox); nothing when it cannot show one.
    void (*show_error_box)(const char* title, const char* message);
};

/// The module's file name.
inline constexpr const char* backend_module_file = "libnineroads_sdl.so";
/// The name of its one entry, `extern "C" const nr::BackendModule* nineroads_sdl_module()`.
inline constexpr const char* backend_module_entry = "nineroads_sdl_module";

}  // namespace nr
