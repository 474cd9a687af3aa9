#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/input.hpp"

namespace nr {

class Scene;

/// The backend could not start (for example no display); what() says what to do instead.
struct BackendError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The game on screen through SDL2: a resizable portrait window showing the 1080 x 1920 canvas
/// letterboxed, mouse/touch/keys into Input, music through SDL_mixer, PNG screenshots.
/// Headless, it opens no window and no audio device but still renders screenshots in software.
class SdlBackend {
public:
    /// How to start.
    struct Options {
        /// No window, no audio device; screenshots still work.
        bool headless = false;
        /// Initial window size in pixels.
        int window_width = 540;
        /// Initial window height.
        int window_height = 960;
        /// Folder holding pictures (<path>.png), fonts/ and Sound/.
        std::filesystem::path assets;
        /// The window's title.
        std::string title;
    };
    /// Starts SDL; throws BackendError when the window cannot be opened (the message names --headless).
    static std::unique_ptr<SdlBackend> create(const Options& options);
    virtual ~SdlBackend() = default;

    /// Handles pending window events into `input` (presses in canvas units, back key, pointer).
    /// Returns false once the player closed the window or the system asked the game to quit.
    virtual bool poll(Input& input) = 0;
    /// Blocks until an event arrives (used while the window is minimised), at most `ms`.
    virtual void wait_event(int ms) = 0;
    /// Draws the scene and shows it (nothing headless).
    virtual void present(const Scene& scene) = 0;
    /// Renders the scene at canvas size into a PNG file; false with a message on stderr on failure.
    virtual bool save_screenshot(const Scene& scene, const std::filesystem::path& png) = 0;
    /// False while the window is minimised or hidden: the frame loop pauses then.
    virtual bool visible() const = 0;
    /// The music output, or null when there is no audio device (the game then runs silent).
    virtual AudioOutput* audio() = 0;
    /// The device's language as a lower-case code ("en", "ko", ...), "en" when unknown.
    virtual std::string system_language() const = 0;
    /// Maps a canvas point to window pixel coordinates (for tests that click the real window).
    virtual Vec2 canvas_to_window(Vec2 canvas) const = 0;
    /// Letter keys that went down since the last call, lower case, in order ("p" for the pause key).
    virtual std::string take_letter_keys() = 0;
    /// Frames per second the display shows (60 when it does not say); the loop paces itself to it.
    virtual int refresh_rate() const = 0;
    /// The labels on screen whose text does not fit their rect in the game's font (see
    /// overflowing_labels in label_fit.hpp).
    virtual std::vector<std::string> overflowing_labels(const Scene& scene) = 0;
};

}  // namespace nr
