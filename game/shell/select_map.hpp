#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

/// The map buttons of the map-selection screen: stores the chosen map number.
class Select_Map : public ComponentOf<Select_Map> {
public:
    /// Label colour of the pressed map button (244/255 grey).
    static constexpr Color chosen_color{244, 244, 244, 255};
    /// Label colour of every other map button (35/255, 32/255, 32/255).
    static constexpr Color other_color{35, 32, 32, 255};

    /// Parent of the map buttons "Map0".."MapN-1"; each has a label at child 0.
    ObjectRef Map_Parents;
    /// Bound to every map button: stores "gamelevel" and highlights the pressed button's label.
    void Click_Map();
};

}  // namespace nr
