#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/data/tower_kinds.hpp"
#include "game/towers/tower_behaviour.hpp"
#include "platform/layer_bits.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// When an area kind's shots come back: once the time left in the cycle is below this.
using Area_Reclaim = float (*)(const Component& tower);

/// The behaviour the snow and fire towers share: keep every monster in range in a list, put one
/// shot on each of them when the cycle is over during a wave, and take all shots back part-way
/// through the cycle. The tower's children are its shots still out (templates have no children).
class AreaTower : public TowerBehaviour {
public:
    /// Set by the scene; no operation reads it.
    ObjectRef Attact;

    /// Room for every monster of the pool in the list, so that no entry allocates during play.
    void awake() override;
    /// The cycle runs down (between waves too) and the shots come back when it is time.
    void update(float dt) override;
    /// The newcomer joins the list.
    void on_trigger_enter(Trigger& other) override;
    /// The leaver's first entry leaves the list.
    void on_trigger_exit(Trigger& other) override;
    /// Once per physics step per monster in range: drop the dead, then a volley when ready.
    /// While the cycle runs the stays sleep until a monster of the watched layers leaves the
    /// world (the dead are dropped then) or the cycle is over.
    void on_trigger_stay(Trigger& other) override;
    Carry carry() const override;
    void take_over(const Carry& carry) override;

protected:
    /// A tower of the given kind: its row gives the shot, the queue and the cycle (its speed).
    AreaTower(TowerKind kind, Area_Reclaim reclaim_below) : kind_(kind), reclaim_below_(reclaim_below) {}
    /// Copies keep the kind and the fields.
    AreaTower(const AreaTower&) = default;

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
    LayerBits watched_layers_ = 0;  // the layers of what entered the range

    TowerKind kind_;
    Area_Reclaim reclaim_below_;
    ObjectRef shot;  // unused by these kinds
    int attack_speed = 1;
    float count = 0.0f;
};

}  // namespace nr
