#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.hpp"

namespace nr {

/// The headless backend, started only when a run first asks for something drawn: a screenshot,
/// label fitting or a window point. Until then nothing of SDL is loaded, so a headless run starts
/// in a few milliseconds. What it answers without drawing it answers as the headless backend does.
class LazyHeadlessBackend final : public SdlBackend {
public:
    /// `options.headless` must be set.
    explicit LazyHeadlessBackend(Options options);
    ~LazyHeadlessBackend() override;

    // Answered here as the headless backend answers: no input, nothing shown, always visible,
    // silent, no keys, 60 frames a second.
    bool poll(Input& input) override;
    void wait_event(int ms) override;
    void present(const Scene& scene) override;
    bool visible() const override { return true; }
    AudioOutput* audio() override { return nullptr; }
    std::string take_letter_keys() override { return {}; }
    int refresh_rate() const override { return 60; }
    /// From LANG and LANGUAGE, as SDL reads them.
    std::string system_language() const override;

    // Passed to the headless backend, started on the first call.
    /// False with a message on stderr when the backend cannot be started.
    bool save_screenshot(const Scene& scene, const std::filesystem::path& png) override;
    Vec2 canvas_to_window(Vec2 canvas) const override;
    std::vector<std::string> overflowing_labels(const Scene& scene) override;
    /// True once the headless backend was started (for tests).
    bool started() const { return real_ != nullptr; }

private:
    SdlBackend& real() const;

    Options options_;
    mutable std::unique_ptr<SdlBackend> real_;
};

/// The backend the options ask for: a window through the SDL module, or the lazy headless one.
/// Throws BackendError when the window cannot be opened or the module cannot be loaded.
std::unique_ptr<SdlBackend> open_backend(const SdlBackend::Options& options);

}  // namespace nr
