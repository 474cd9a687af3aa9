#pragma once
// Counts every allocation made through operator new in the program, so a benchmark can report
// allocations per frame. Include it in exactly one file of a benchmark program: it replaces the
// global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace nr::bench {

/// Allocations made through operator new since the program started.
inline std::atomic<long long> allocations{0};

}  // namespace nr::bench

/// Counts, then allocates with malloc.
void* operator new(std::size_t size) {
    nr::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

/// Counts, then allocates aligned memory.
void* operator new(std::size_t size, std::align_val_t align) {
    nr::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a) / a * a)) return p;  // a multiple of a, never 0
    throw std::bad_alloc();
}

// These deletes free what the news above took from malloc; GCC cannot see that they pair up.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
