#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// The map buttons of the map-selection screen: stores the chosen map number.
class Select_Map : public ComponentOf<Select_Map> {
public:
    /// Parent of the nine map buttons "Map0".."Map8"; each has a label at child 0.
    ObjectRef Map_Parents;
    /// Bound to every map button: stores "gamelevel" and highlights the pressed button's label.
    void Click_Map();
};

}  // namespace nr
