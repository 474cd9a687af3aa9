#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Ingame_Manager;
class Label;

/// The information panel's lines beside power and speed: what the selected tower's kind does,
/// its range and its damage per second. Follows the selection and the language; view only.
/// Put it on the information panel: it works while the panel is shown.
class TowerFacts : public ComponentOf<TowerFacts> {
public:
    /// The match controller (selection, catalogue, money).
    Ingame_Manager* ingame = nullptr;
    /// "What the kind does" line.
    Label* about = nullptr;
    /// "Range : 260" line.
    Label* range = nullptr;
    /// "Damage/s : 120" line.
    Label* damage = nullptr;
    /// Seconds of one physics step (the burn and the beam hurt once a step).
    float physics_step = 0.02f;

    /// Shows the facts of the tower selected when the panel opens.
    void on_enable() override;
    /// Shows them again when the selection, the money (the money tower) or the language changed.
    void update(float dt) override;

private:
    void show();
    ObjectRef shown_;
    int shown_money_ = 0;
    unsigned shown_version_ = 0;
    bool shown_once_ = false;
    // What the three lines show now: the same facts make the same lines. Nothing else writes
    // these labels, and a language switch changes the texts' version.
    struct Facts {
        ObjectRef tower;
        int range = -1;                         // rounded radius; -1: the whole road
        std::optional<std::uint32_t> dps_bits;  // damage per second, bit for bit
        unsigned version = 0;
        friend bool operator==(const Facts&, const Facts&) = default;
    };
    std::optional<Facts> lines_;
    std::string lines_name_;
};

}  // namespace nr
