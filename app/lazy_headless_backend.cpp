/*
 * Answers for the headless backend without SDL and creates the real one through the SDL module on
 * the first call that needs it; a window's backend is created at once.
 */
#include "app/lazy_headless_backend.hpp"

#include <iostream>

#include "app/sdl_module.hpp"
#include "platform/language_from_environment.hpp"

namespace nr {

namespace {

std::unique_ptr<SdlBackend> create_in_module(const SdlBackend::Options& options) {
    std::string error;
    SdlBackend* made = sdl_module().create_backend(options, error);
    // A null result leaves the reason in error; otherwise the pointer is owned from here on.
    if (!made) throw BackendError(error);
    return std::unique_ptr<SdlBackend>(made);
}

}  // namespace

LazyHeadlessBackend::LazyHeadlessBackend(Options options) : options_(std::move(options)) {}

LazyHeadlessBackend::~LazyHeadlessBackend() = default;

// True means the window was not closed, so a headless loop ends by other means.
bool LazyHeadlessBackend::poll(Input& /*input*/) { return true; }

void LazyHeadlessBackend::wait_event(int /*ms*/) {}

void LazyHeadlessBackend::present(const Scene& /*scene*/) {}

SdlBackend& LazyHeadlessBackend::real() const {
    // Nothing is stored when creation throws, so the next call tries again.
    if (!real_) real_ = create_in_module(options_);
    return *real_;
}

bool LazyHeadlessBackend::save_screenshot(const Scene& scene, const std::filesystem::path& png) {
    // Only this call turns a failed start into false; canvas_to_window and overflowing_labels let
    // the BackendError through.
    try {
        return real().save_screenshot(scene, png);
    } catch (const BackendError& e) {
        std::cerr << "cannot write screenshot " << png.string() << ": " << e.what() << '\n';
        return false;
    }
}

std::string LazyHeadlessBackend::system_language() const { return language_from_environment(); }

Vec2 LazyHeadlessBackend::canvas_to_window(Vec2 canvas) const { return real().canvas_to_window(canvas); }

std::vector<std::string> LazyHeadlessBackend::overflowing_labels(const Scene& scene) {
    return real().overflowing_labels(scene);
}

std::unique_ptr<SdlBackend> open_backend(const SdlBackend::Options& options) {
    if (options.headless) return std::make_unique<LazyHeadlessBackend>(options);
    return create_in_module(options);
}

}  // namespace nr
