#pragma once
#include "platform/component.hpp"
#include "platform/picture.hpp"
#include "platform/slider.hpp"

namespace nr {

/// An enemy: walks the road, takes every shot's effect, pays when killed, costs life at the end.
/// Its level is carried by its object's name alone ("Lv7").
class Monster : public ComponentOf<Monster> {
public:
    float speed = 500.0f;
    float snow_count = 2.0f;
    int current_BP = 0;
    /// Health bar: value is the current HP, maximum the full HP. Found in awake() (child "HP").
    Slider* HP = nullptr;
    Picture Money_Image;
    Picture DeMoney_Image;
    bool snow = false;
    bool money = false;
    bool demoney = false;

    void awake() override;
    void update(float dt) override;
    void on_trigger_enter(Trigger& other) override;
    void on_trigger_stay(Trigger& other) override;

    /// Prepares a monster just taken from the pool: HP and speed from its level name.
    void Monster_Setting();

    // Private in the game's design; public so that tests can drive them.
    /// The money effect of one hit.
    void Random_Money();
    /// Back to the pool, counted off the wave.
    void Death();
    /// Payment for a kill.
    void Get_Money();
};

}  // namespace nr
