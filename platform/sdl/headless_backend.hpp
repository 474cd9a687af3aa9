#pragma once
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/sdl/font_cache.hpp"
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace nr {

/// No window and no audio device: input never comes, present() does nothing, screenshots are
/// drawn in software. Needs no video subsystem.
class HeadlessBackend final : public SdlBackend {
public:
    /// Uses the fonts and pictures under `options.assets`.
    explicit HeadlessBackend(const Options& options);
    ~HeadlessBackend() override;

    /// Nothing ever arrives headless: always true, input untouched.
    bool poll(Input& input) override;
    /// Returns at once.
    void wait_event(int ms) override;
    /// Nothing to show.
    void present(const Scene& scene) override;
    /// Draws in software at canvas size and writes the PNG.
    bool save_screenshot(const Scene& scene, const std::filesystem::path& png) override;
    /// Always true, so the frame loop never pauses.
    bool visible() const override { return true; }
    /// Always null: headless runs are silent.
    AudioOutput* audio() override { return nullptr; }
    /// From SDL_GetPreferredLocales, like the window.
    std::string system_language() const override;
    /// As if a window of the options' size were open.
    Vec2 canvas_to_window(Vec2 canvas) const override;
    /// No keyboard headless: always empty.
    std::string take_letter_keys() override { return {}; }
    /// 60, as the frame loop would run on a common display.
    int refresh_rate() const override { return 60; }
    /// Measured with the game's font.
    std::vector<std::string> overflowing_labels(const Scene& scene) override;

private:
    Options options_;
    std::unordered_set<std::string> reported_missing_;
    FontCache fonts_;
    std::unique_ptr<SoftwareCanvas> canvas_;
};

}  // namespace nr
