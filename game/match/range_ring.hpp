#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

/// The range of the selected tower drawn on the map: a thin ring of dots around the tower, sized
/// by its range trigger, shown while the tower information panel is open. Each dot is a light
/// core on a dark rim, so the ring reads on grass, sand, snow and road alike. View only.
/// Put it on an inactive object under the match screen; its dots are its own children.
class RangeRing : public ComponentOf<RangeRing> {
public:
    /// The information panel; the ring hides itself in the first frame the panel is not shown.
    ObjectRef panel;
    /// Colour of the dots' cores.
    Color dot_color{255, 244, 200, 255};
    /// Colour of the rim around each dot.
    Color rim_color{16, 18, 28, 210};
    /// Width of that rim in canvas units.
    float rim = 3.0f;
    /// Number of dots around the ring.
    int dot_count = 48;
    /// Side of one dot's core in canvas units.
    float dot_size = 8.0f;

    /// Puts the ring around `tower` with the given radius and shows it.
    void show(const SceneObject& tower, float radius);
    /// Hides the ring.
    void hide();
    /// The tower the ring surrounds (empty while hidden).
    ObjectRef tower() const { return tower_; }
    /// Radius of the ring as last shown.
    float radius() const { return radius_; }

    /// Hides the ring once the panel is closed or the tower is gone.
    void update(float dt) override;

private:
    ObjectRef tower_;
    float radius_ = 0.0f;
};

}  // namespace nr
