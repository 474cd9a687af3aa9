/*
 * Runs the game's window on SDL: it opens the window and picks a renderer, turns events into
 * input, and shows scenes. Start-up decides between two ways of drawing, and surface_mode_ records
 * the choice for present(). Events arrive through poll(), which also handles those set aside by
 * wait_event(), and handle() either fills the input or sets flags that later calls act on. The
 * most important flag is redraw_all_, which makes the next frame ignore what was drawn before.
 * release() tears everything down, both from the destructor and from a constructor that fails.
 */
#include "platform/sdl/window_backend.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/debug_log.hpp"
#include "platform/sdl/canvas_view.hpp"
#include "platform/sdl/graphics_device.hpp"
#include "platform/sdl/label_fit.hpp"
#include "platform/sdl/preferred_language.hpp"

namespace nr {

namespace {

// The GL implementation's own name, to tell a graphics card from a software rasteriser.
std::string gl_renderer_name() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    // Looked up at run time, so nothing links against GL. The query needs a current GL context, so
    // it is made only after an OpenGL renderer was created.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(gl_renderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// Takes a copy to lower its case. An empty name matches nothing and so counts as hardware.
bool is_software_rasteriser(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast", "swiftshader", "lavapipe"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

// The hints come first because SDL reads them while starting up or when it creates the window and
// renderer. The destructor does not run for a constructor that throws, so the failure paths after
// SDL_Init() call release() themselves.
WindowBackend::WindowBackend(const Options& options) : options_(options) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches come as fingers, handled once
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A software-drawn window surface goes to the display as plain pixels, changed rects only.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw BackendError(std::string("cannot open a window (") + SDL_GetError() +
                           "); run with --headless to play without one");
    // With no display SDL quietly falls back to a driver that shows nothing; that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A driver named in the environment is accepted even if it shows nothing, because it was
    // chosen on purpose.
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !(asked && *asked)) {
        release();
        throw BackendError("cannot open a window (no display found); run with --headless to play without one");
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.window_width,
                               options.window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied before release(), since shutting SDL down can clear or replace the error text.
        std::string why = SDL_GetError();
        release();
        throw BackendError("cannot open a window (" + why + "); run with --headless to play without one");
    }
    if (!open_renderer()) {
        std::string why = SDL_GetError();
        release();
        throw BackendError("cannot draw in a window (" + why + "); run with --headless to play without one");
    }
    // The fonts must exist before the scene renderer, which is handed a reference to them.
    fonts_ = std::make_unique<FontCache>(options.assets / "fonts" / "NanumGothic.ttf");
    screen_ = std::make_unique<SceneRenderer>(renderer_, options.assets, *fonts_, reported_missing_);
    audio_ = SdlAudio::open(options.assets);
}

WindowBackend::~WindowBackend() { release(); }

// Tries software at once when no graphics device is found, otherwise an accelerated renderer
// first, falling back to software if that fails or turns out to be a software rasteriser. A false
// result leaves the reason in SDL_GetError() for the constructor to report.
bool WindowBackend::open_renderer() {
    // A renderer the player asked for is always tried.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!(asked && *asked) && !graphics_device_present()) {
        debug_log("no graphics device; drawing in software, redrawing changes only");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // Set only when the software renderer was made here; present() then updates the window
        // surface by rects.
        surface_mode_ = renderer_ != nullptr;
        return renderer_ != nullptr;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        const std::string name = info.name ? info.name : "";
        // Only the OpenGL drivers, whose names start with "opengl" (such as "opengles2"), have a
        // GL name to ask for. For others the string stays empty and the renderer is kept.
        const std::string gl = name.rfind("opengl", 0) == 0 ? gl_renderer_name() : std::string();
        if (!is_software_rasteriser(gl)) return true;
        // Redrawing everything sixty times a second on the processor is what this avoids.
        debug_log("the graphics are drawn in software (" + gl + "); redrawing changes only");
        // A window can have only one renderer, so this one must go before the software one is
        // created.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    } else {
        debug_log(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    surface_mode_ = renderer_ != nullptr;
    return renderer_ != nullptr;
}

// Users go before what they use: the scene renderer and the fallback canvas before the fonts, and
// everything that holds textures before the renderer, then the window. Null members are skipped,
// so this also works on a half-built object.
void WindowBackend::release() {
    audio_.reset();
    fallback_.reset();
    screen_.reset();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    // After a failed audio open SDL's audio stays up (SdlAudio::subsystem_left_up()).
    if (SdlAudio::subsystem_left_up())
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
    else
        SDL_Quit();
}

// Mouse positions come in window points, so the window size is used here and not the drawable
// size, which can be larger on a high-DPI display.
Vec2 WindowBackend::window_to_canvas(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return CanvasView(w, h).to_canvas({x, y});
}

Vec2 WindowBackend::canvas_to_window(Vec2 canvas) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return CanvasView(w, h).to_target(canvas);
}

bool WindowBackend::poll(Input& input) {
    // Events kept by wait_event() are older than those still in SDL's queue, so they go first to
    // keep presses and releases in order.
    while (!waiting_.empty()) {
        SDL_Event e = waiting_.front();
        waiting_.pop_front();
        handle(e, input);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, input);
    return !quit_;
}

void WindowBackend::wait_event(int ms) {
    SDL_Event e;
    // On a timeout nothing is stored. A received event is only kept, not handled, because there is
    // no Input to fill here.
    if (SDL_WaitEventTimeout(&e, ms)) waiting_.push_back(e);
}

void WindowBackend::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        // The picture on screen may be gone or of another size: the next frame draws it all.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
            redraw_all_ = true;
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        background_ = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        redraw_all_ = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        redraw_all_ = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        // A device reset loses the textures themselves, so they are dropped and made again. After
        // a targets reset, above, redrawing is enough.
        screen_->clear_textures();
        redraw_all_ = true;
        break;
    // Letters are matched by key symbol, which follows the keyboard layout and stays lower case
    // with Shift held. The special keys go by scancode.
    case SDL_KEYDOWN:
        // Repeats are ignored, otherwise holding F11 would keep switching fullscreen on and off.
        if (e.key.repeat) break;
        // The Android back button arrives as a key too, but does not mean that a keyboard is in
        // use.
        if (e.key.keysym.scancode != SDL_SCANCODE_AC_BACK) input.keyboard_used = true;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
            input.back_pressed = true;
        else if (e.key.keysym.scancode == SDL_SCANCODE_F11)
            toggle_fullscreen();
        else if (e.key.keysym.scancode == SDL_SCANCODE_F12)
            screenshot_requested_ = true;  // taken by the next present(), which has the scene
        else if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
            letters_ += static_cast<char>(e.key.keysym.sym);
        break;
    case SDL_MOUSEMOTION:
        // Skips mouse events that SDL makes from touches, which the finger cases already cover.
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.pointer = window_to_canvas(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            input.pointer = window_to_canvas(e.button.x, e.button.y);
            // The pointer is updated first, so the edge carries the place of this very press or
            // release.
            input.edges.push_back({e.type == SDL_MOUSEBUTTONDOWN, input.pointer});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // Finger positions are fractions of the window: 0.5 in a window 800 points wide is
            // 400.
            input.pointer = window_to_canvas(e.tfinger.x * w, e.tfinger.y * h);
            if (e.type != SDL_FINGERMOTION) input.edges.push_back({e.type == SDL_FINGERDOWN, input.pointer});
        }
        break;
    default:
        break;
    }
}

void WindowBackend::toggle_fullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        debug_log(std::string("cannot switch fullscreen: ") + SDL_GetError());
}

bool WindowBackend::visible() const {
    if (background_) return false;
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

std::string WindowBackend::system_language() const { return preferred_language(); }

void WindowBackend::take_numbered_screenshot(const Scene& scene) {
    std::filesystem::path file;
    // Takes the first free number, so with 1 and 3 present the next file is 2. If the existence
    // check fails it returns false, which ends the loop with that name.
    for (int n = 1;; ++n) {
        file = std::filesystem::current_path() / ("screenshot-" + std::to_string(n) + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) break;
    }
    if (save_screenshot(scene, file)) {
        std::printf("screenshot saved: %s\n", file.string().c_str());
        std::fflush(stdout);
    }
}

// Collects the results for every scale in fit_scales without removing duplicates, so a label too
// wide at several scales can be listed repeatedly.
std::vector<std::string> WindowBackend::overflowing_labels(const Scene& scene) {
    std::vector<std::string> all;
    for (float scale : fit_scales)
        for (std::string& p : nr::overflowing_labels(scene, *fonts_, scale)) all.push_back(std::move(p));
    return all;
}

std::string WindowBackend::take_letter_keys() {
    std::string keys;
    // Swapping hands over the typed letters and leaves the member empty in one step.
    keys.swap(letters_);
    return keys;
}

// SDL reports a rate of 0 when it is unknown, so that counts as no answer. The window's mode is
// asked first, then the current mode of its display, and 60 is the last resort, so callers always
// get a positive number.
int WindowBackend::refresh_rate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void WindowBackend::present(const Scene& scene) {
    if (screenshot_requested_) {
        // Cleared before the attempt, so a failed screenshot is not tried again on every frame.
        screenshot_requested_ = false;
        take_numbered_screenshot(scene);
    }
    int w = 0, h = 0;
    // This is the size in real pixels, not window points, so the scene is drawn at full sharpness.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Must come before the scene is compared below; otherwise an unchanged scene would be skipped
    // although the window has lost its picture.
    if (redraw_all_) screen_->forget();
    redraw_all_ = false;
    if (surface_mode_) {
        std::vector<PixelRect> changed = screen_->draw_changes(scene, w, h);
        if (changed.empty()) return;
        // SDL may still hold the drawing commands in a batch. They have to reach the window
        // surface before its rects are sent, and this path has no SDL_RenderPresent() to do it.
        SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> rects;
        rects.reserve(changed.size());
        for (const PixelRect& r : changed) rects.push_back({r.x, r.y, r.w, r.h});
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    // The same picture again: leave the shown one (the loop still keeps the frame rate).
    if (!screen_->changed(scene, w, h)) return;
    screen_->draw(scene, w, h);
    SDL_RenderPresent(renderer_);
}

// The shot has the canvas size whatever the window size. It is drawn into a texture, so the
// picture in the window is not replaced.
bool WindowBackend::save_screenshot(const Scene& scene, const std::filesystem::path& png) {
    const int w = static_cast<int>(canvas_width), h = static_cast<int>(canvas_height);
    SDL_Texture* target = nullptr;
    if (SDL_RenderTargetSupported(renderer_))
        target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target || SDL_SetRenderTarget(renderer_, target) != 0) {
        // The texture may exist even though it could not be bound, so it is destroyed here. The
        // software canvas is made on first need and kept for later shots.
        if (target) SDL_DestroyTexture(target);
        // Same drawing, in software, at canvas size.
        if (!fallback_) fallback_ = std::make_unique<SoftwareCanvas>(options_.assets, *fonts_, reported_missing_);
        return fallback_->save(scene, png);
    }
    screen_->draw(scene, w, h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Reads from the bound target, so this has to happen before the target is reset to the window
    // below.
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) std::fprintf(stderr, "cannot read the screenshot back: %s\n", SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    // The pixels are now in the surface, so the file can be written after the texture is gone.
    if (ok) ok = write_png(shot, png);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace nr
