/*
 * Expands one list of screens twice, into declarations and then into a table of their addresses in
 * the same order.
 */
#include "content/screens.hpp"

namespace nr {

#define NR_SCREEN(builder) void builder(SceneParts& parts);
#include "content/screen_list.inc"
#undef NR_SCREEN

namespace {

constexpr ScreenBuilder builders[] = {
#define NR_SCREEN(builder) &builder,
#include "content/screen_list.inc"
#undef NR_SCREEN
};

}  // namespace

std::span<const ScreenBuilder> screen_builders() { return builders; }

}  // namespace nr
