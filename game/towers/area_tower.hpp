#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/units/object_pooling.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// What sets one area kind apart: its shot, its queue, its cycle and when its shots come back.
struct Area_Kind {
    /// Name given to every shot put out ("Snow_Shot").
    const char* shot_name;
    /// The queue the shots come from and go back to.
    Object_Pooling::Queue Object_Pooling::*pool;
    /// Cycle time set after a volley.
    float cycle;
    /// The shots come back once the time left is below this.
    float (*reclaim_below)(const Component& tower);
};

/// The behaviour the snow and fire towers share: keep every monster in range in a list, put one
/// shot on each of them when the cycle is over during a wave, and take all shots back part-way
/// through the cycle. The tower's children are its shots still out (templates have no children).
class Area_Tower : public Component {
public:
    /// Set by the scene; no operation reads it.
    ObjectRef Attact;

    /// The cycle runs down (between waves too) and the shots come back when it is time.
    void update(float dt) override;
    /// The newcomer joins the list.
    void on_trigger_enter(Trigger& other) override;
    /// The leaver's first entry leaves the list.
    void on_trigger_exit(Trigger& other) override;
    /// Once per physics step per monster in range: drop the dead, then a volley when ready.
    void on_trigger_stay(Trigger& other) override;

protected:
    /// A tower of the given kind (a static description that outlives every tower).
    explicit Area_Tower(const Area_Kind& kind) : kind_(&kind) {}
    /// Copies keep the kind and the fields.
    Area_Tower(const Area_Tower&) = default;
    /// The click operation of both kinds: opens this tower's information panel.
    void Click();

    /// The monsters in range, in order of entry (duplicates possible).
    std::vector<ObjectRef> Enemy_List;

private:
    // Every child goes back to the kind's queue.
    void Reclaim();
    void Volley();
    // Takes the monsters that no longer exist or are inactive off the list.
    void drop_gone();

    // What the last sweep of the list left: entries before `clean` were live then, and stay so
    // while `departed` (triggers of the watched layers that left the world) is unchanged.
    // A copy starts unswept.
    struct Sweep {
        bool valid = false;
        std::uint64_t departed = 0;
        std::size_t clean = 0;
        Sweep() = default;
        Sweep(const Sweep&) {}
        Sweep& operator=(const Sweep&) {
            valid = false;
            return *this;
        }
    };
    Sweep sweep_;
    std::uint32_t watched_layers_ = 0;  // bit per layer that entered the range

    const Area_Kind* kind_;
    ObjectRef shot;  // unused by these kinds
    int attack_speed = 1;
    float count = 0.0f;
};

}  // namespace nr
