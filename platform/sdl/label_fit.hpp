#pragma once
#include <string>
#include <vector>

namespace nr {

class FontCache;
class Scene;

/// Window pixels per canvas unit at which fitting is checked: small phones (270 x 480, 360 x 640),
/// the default 540 x 960 window, full screen on a 1080p display, and the canvas at its own size.
/// Small sizes matter on their own: hinted glyphs do not shrink in proportion.
inline constexpr float fit_scales[] = {0.25f, 1.0f / 3.0f, 0.5f, 0.5625f, 1.0f};

/// The labels on screen (active, with text and a rect) whose text does not fit their rect when
/// drawn with `fonts` at `scale` pixels per canvas unit: a word wider than the rect (it would be
/// cut between letters) or more lines than the rect is high. One description per label; empty
/// when all fit.
std::vector<std::string> overflowing_labels(const Scene& scene, FontCache& fonts, float scale);

}  // namespace nr
