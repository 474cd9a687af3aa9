/*
 * A backend without a window: input, waiting and presenting do nothing, while screenshots and
 * label checks do real work with the shared fonts_.
 */
#include "platform/sdl/headless_backend.hpp"

#include "platform/sdl/canvas_view.hpp"
#include "platform/sdl/label_fit.hpp"
#include "platform/sdl/preferred_language.hpp"

namespace nr {

HeadlessBackend::HeadlessBackend(const Options& options)
    : options_(options), fonts_(options.assets / "fonts" / "NanumGothic.ttf") {}

// The canvas draws with a reference to fonts_, so it has to go first.
HeadlessBackend::~HeadlessBackend() { canvas_.reset(); }

bool HeadlessBackend::poll(Input& /*input*/) { return true; }

void HeadlessBackend::wait_event(int /*ms*/) {}

void HeadlessBackend::present(const Scene& /*scene*/) {}

bool HeadlessBackend::save_screenshot(const Scene& scene, const std::filesystem::path& png) {
    // Made at the first screenshot and then reused. A canvas whose setup failed is kept too, and
    // its save() returns false each time.
    if (!canvas_) canvas_ = std::make_unique<SoftwareCanvas>(options_.assets, fonts_, reported_missing_);
    return canvas_->save(scene, png);
}

std::vector<std::string> HeadlessBackend::overflowing_labels(const Scene& scene) {
    std::vector<std::string> all;
    // A label that fails at several scales is listed once for each, with the scale in its text.
    for (float scale : fit_scales)
        for (std::string& p : nr::overflowing_labels(scene, fonts_, scale)) all.push_back(std::move(p));
    return all;
}

std::string HeadlessBackend::system_language() const { return preferred_language(); }

Vec2 HeadlessBackend::canvas_to_window(Vec2 canvas) const {
    return CanvasView(options_.window_width, options_.window_height).to_target(canvas);
}

}  // namespace nr
