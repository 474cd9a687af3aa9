/*
 * Draws scenes into a memory surface and saves them as PNG files. SoftwareCanvas sets up surface,
 * renderer and SceneRenderer in that order, and save() draws, flushes and passes the surface to
 * write_png. That encodes into a PngBuffer through a set of SDL_RWops callbacks and then writes
 * the bytes with stdio, checking each step.
 */
#include "platform/sdl/offscreen.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/canvas_view.hpp"

namespace nr {

namespace {

// The PNG is encoded into memory first: SDL_image's own file output drops the errors of the
// final writes, so a full disk or /dev/full looked like success.
struct PngBuffer {
    std::vector<unsigned char> bytes;
};

size_t buffer_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<PngBuffer*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(data);
    // Appends size * count bytes but returns `count`, since SDL expects the number of objects
    // written, not bytes.
    out->bytes.insert(out->bytes.end(), p, p + size * count);
    return count;
}

Sint64 buffer_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where am I" is answered; the encoder writes straight through.
    const auto* out = static_cast<PngBuffer*>(rw->hidden.unknown.data1);
    // The write position is always the end, so offset 0 from the current place and from the end
    // both give the byte count.
    if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(out->bytes.size());
    return SDL_SetError("a PNG buffer cannot seek");
}

Sint64 buffer_size(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<PngBuffer*>(rw->hidden.unknown.data1)->bytes.size()); }

size_t buffer_read(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Frees the stream alone: the PngBuffer lives on write_png's stack and is read after the close.
int buffer_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool fail(const std::filesystem::path& png, const std::string& why) {
    std::fprintf(stderr, "cannot write screenshot %s: %s\n", png.string().c_str(), why.c_str());
    return false;
}

}  // namespace

bool write_png(SDL_Surface* surface, const std::filesystem::path& png) {
    PngBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return fail(png, SDL_GetError());
    rw->size = buffer_size;
    rw->seek = buffer_seek;
    rw->read = buffer_read;
    rw->write = buffer_write;
    rw->close = buffer_close;
    rw->hidden.unknown.data1 = &buffer;
    // The final 1 lets SDL_image close the stream through buffer_close, so it must not be freed
    // again here.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) return fail(png, IMG_GetError());
    if (buffer.bytes.empty()) return fail(png, "the picture came out empty");

    FILE* f = std::fopen(png.string().c_str(), "wb");
    if (!f) return fail(png, std::strerror(errno));
    // fwrite may leave data in stdio's buffer; fflush pushes it out so that a full disk shows up
    // here.
    const bool written = std::fwrite(buffer.bytes.data(), 1, buffer.bytes.size(), f) == buffer.bytes.size() &&
                         std::fflush(f) == 0;
    // Saved at once, because fclose may overwrite errno.
    const int err = errno;
    // fclose stands first so the file is closed even after a failed write. Its own error is
    // reported if the writing itself went well.
    if (std::fclose(f) != 0 || !written) return fail(png, std::strerror(written ? errno : err));
    return true;
}

SoftwareCanvas::SoftwareCanvas(const std::filesystem::path& assets, FontCache& fonts,
                               std::unordered_set<std::string>& reported) {
    // Each early return below leaves drawer_ null, which is what ok() tests.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(canvas_width), static_cast<int>(canvas_height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        std::fprintf(stderr, "cannot make a screenshot surface: %s\n", SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        std::fprintf(stderr, "cannot make a software renderer: %s\n", SDL_GetError());
        return;
    }
    drawer_ = std::make_unique<SceneRenderer>(renderer_, assets, fonts, reported);
}

SoftwareCanvas::~SoftwareCanvas() {
    // Teardown runs against the order of creation: the drawer's textures belong to the renderer,
    // and the renderer draws into the surface.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareCanvas::save(const Scene& scene, const std::filesystem::path& png) {
    if (!ok()) {
        std::fprintf(stderr, "cannot write screenshot %s: no drawing surface\n", png.string().c_str());
        return false;
    }
    drawer_->draw(scene, surface_->w, surface_->h);
    // SDL may queue draw commands; the flush makes sure they have reached the surface before its
    // pixels are read.
    SDL_RenderFlush(renderer_);
    return write_png(surface_, png);
}

}  // namespace nr
