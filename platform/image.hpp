#pragma once
#include "platform/component.hpp"
#include "platform/picture.hpp"
#include "platform/vec.hpp"

namespace nr {

/// A picture (or a plain coloured rect when it has none) filling its object's rect.
class Image : public ComponentOf<Image> {
public:
    /// The picture; empty draws a plain rect in `color`.
    Picture picture;
    /// Tint (multiplied with the picture) or the rect's colour.
    Color color{255, 255, 255, 255};
    /// Catches pointer presses, so buttons behind it are not pressed (panels, dialogs).
    bool pointer_target = false;
};

}  // namespace nr
