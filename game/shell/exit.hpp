#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// The back key: steps back to the main menu, and quits on a second press there within 2 s.
/// Also lays out the three screens at start-up.
class Exit : public ComponentOf<Exit> {
public:
    /// Seconds the exit notice has been shown.
    float count = 0.0f;
    ObjectRef Exit_Back;
    ObjectRef Select_Map;
    ObjectRef Menu;
    ObjectRef Ingame;

    /// Centres the three screens; main menu active, the others inactive.
    void Initialize();
    void update(float dt) override;
};

}  // namespace nr
