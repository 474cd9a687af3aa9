// The game in a browser page: the page's animation frames run it, its local storage keeps the
// game, the browser's back button is the back key, and quitting shows the page's closed screen.
#include "platform/host.hpp"

#include <emscripten.h>

#include <cstdio>
#include <utility>

#include "platform/web/local_storage_settings.hpp"

namespace {

// The page is one program with one game: these live as long as the page, which calls in from
// its event handlers (back button, pagehide) as well as each frame.
std::function<bool()> g_frame;
std::function<void()> g_finished;
nr::LocalStorageSettings* g_store = nullptr;
bool g_back = false;

void one_frame() {
    const bool more = g_frame();
    // The page's console shows a line only once it leaves the C library's buffer.
    std::fflush(stdout);
    if (more) return;
    emscripten_cancel_main_loop();
    g_frame = nullptr;
    if (g_finished) g_finished();
}

}  // namespace

extern "C" {

/// The page's back button (popstate) was used.
EMSCRIPTEN_KEEPALIVE void nr_web_back() { g_back = true; }

/// The page is being hidden or closed: everything written so far goes into storage now. Returns 0
/// when the browser refused it.
EMSCRIPTEN_KEEPALIVE int nr_web_flush() { return g_store ? (g_store->flush() ? 1 : 0) : 1; }
}

namespace nr::host {

void run_frames(int /*refresh_hz*/, std::function<bool()> frame, std::function<void()> finished) {
    // Line by line into the page's console.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_frame = std::move(frame);
    g_finished = std::move(finished);
    // 0: the browser's own rate (requestAnimationFrame), which stops while the tab is hidden.
    // true: this call does not return; it unwinds to the browser, which frees the callers' stack.
    emscripten_set_main_loop(one_frame, 0, true);
}

std::unique_ptr<Settings> open_player_store(const std::string& /*data_dir*/) {
    auto store = std::make_unique<LocalStorageSettings>();
    g_store = store.get();
    return store;
}

bool files_last() { return false; }

bool take_back_press() { return std::exchange(g_back, false); }

void after_quit() {
    g_store = nullptr;
    EM_ASM({
        if (typeof Module.nrClosed === "function") Module.nrClosed();
    });
}

}  // namespace nr::host
