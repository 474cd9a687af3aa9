#pragma once
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>

#include <SDL.h>

#include "platform/sdl/font_cache.hpp"
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace nr {

/// The game in a resizable window: letterboxed canvas drawn at the drawable (high-DPI) size,
/// mouse and touch presses, Escape/back, F11 fullscreen, F12 screenshots, music.
///
/// Drawing: with a graphics card, a vsynced accelerated renderer redraws the whole picture, and
/// only in frames where something visible changed. Without one (a software rasteriser such as a
/// virtual display's, or SDL_RENDER_DRIVER=software) every full redraw costs the processor, so
/// the window's own surface is drawn in software and only the changed rects are redrawn and
/// sent to the display.
class WindowBackend final : public SdlBackend {
public:
    /// Opens the window, the renderer and the audio device; throws BackendError without a display.
    explicit WindowBackend(const Options& options);
    ~WindowBackend() override;

    /// Events into `input`; false once the window was closed or quit was asked for.
    bool poll(Input& input) override;
    /// Waits for one event and keeps it for the next poll().
    void wait_event(int ms) override;
    /// Draws at the drawable size and shows it; takes an F12 screenshot first when one was asked for.
    void present(const Scene& scene) override;
    /// Draws into a canvas-sized render target (software when targets are missing) and writes the PNG.
    bool save_screenshot(const Scene& scene, const std::filesystem::path& png) override;
    /// False while minimised, hidden or in the background.
    bool visible() const override;
    /// The SDL_mixer output, or null when no device opened.
    AudioOutput* audio() override { return audio_.get(); }
    /// From SDL_GetPreferredLocales.
    std::string system_language() const override;
    /// In window points (what xdotool clicks), not drawable pixels.
    Vec2 canvas_to_window(Vec2 canvas) const override;
    /// Letters typed since the last call.
    std::string take_letter_keys() override;
    /// The refresh rate of the window's display.
    int refresh_rate() const override;
    /// Measured with the game's font.
    std::vector<std::string> overflowing_labels(const Scene& scene) override;

private:
    void handle(const SDL_Event& e, Input& input);
    Vec2 window_to_canvas(float x, float y) const;
    void toggle_fullscreen();
    void take_numbered_screenshot(const Scene& scene);
    void release();
    bool open_renderer();

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_set<std::string> reported_missing_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<SceneRenderer> screen_;
    std::unique_ptr<SoftwareCanvas> fallback_;  // screenshots when the renderer has no render targets
    std::unique_ptr<SdlAudio> audio_;
    std::deque<SDL_Event> waiting_;  // events wait_event() took off the queue
    std::string letters_;  // typed since take_letter_keys()
    bool quit_ = false;
    bool background_ = false;
    bool screenshot_requested_ = false;
    bool surface_mode_ = false;
    bool redraw_all_ = true;  // the window lost its picture (exposed, resized, restored)
};

}  // namespace nr
