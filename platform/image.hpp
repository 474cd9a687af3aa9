#pragma once
#include "platform/component.hpp"
#include "platform/picture.hpp"
#include "platform/vec.hpp"

namespace nr {

/// A picture (or a plain coloured rect when it has none) filling its object's rect.
class Image : public ComponentOf<Image> {
public:
    Image() { no_frames(); }
    /// The picture; empty draws a plain rect in `color`.
    Picture picture;
    /// Tint (multiplied with the picture) or the rect's colour.
    Color color{255, 255, 255, 255};
    /// Catches pointer presses, so buttons behind it are not pressed (panels, dialogs).
    bool pointer_target = false;
    /// Drawing layer of this object and everything under it: all of layer 0 is drawn first (in
    /// hierarchy order), then layer 1, and so on; an object is never drawn below its parent's
    /// layer. Lets shots fly over the monsters that walk on after them while the bars and dialogs
    /// (a higher layer, set on an invisible image of theirs) stay over the shots. Presses still
    /// follow the hierarchy order.
    int layer = 0;
    /// Size in canvas units of one copy of the picture when it is repeated across the rect from
    /// its top-left corner (long road pieces); the copies at the far edges are cut. Zero on
    /// either axis: the picture is stretched over the rect.
    Vec2 tile{};
};

}  // namespace nr
