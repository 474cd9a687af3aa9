/*
 * Picks the concrete backend from the options, so callers need only the interface.
 */
#include "platform/sdl/sdl_backend.hpp"

#include "platform/sdl/headless_backend.hpp"
#include "platform/sdl/window_backend.hpp"

namespace nr {

std::unique_ptr<SdlBackend> SdlBackend::create(const Options& options) {
    // Returns before a WindowBackend is constructed, so headless needs no display.
    if (options.headless) return std::make_unique<HeadlessBackend>(options);
    return std::make_unique<WindowBackend>(options);
}

}  // namespace nr
