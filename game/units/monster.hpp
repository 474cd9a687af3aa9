#pragma once
#include "platform/component.hpp"
#include "platform/picture.hpp"

namespace nr {

class Image;
class Ingame_Manager;
class Slider;

/// An enemy: walks the road, takes every shot's effect, pays when killed, costs life at the end.
/// Its level is carried by its object's name alone ("Lv7").
class Monster : public ComponentOf<Monster> {
public:
    /// A monster with the initial values; the scene adds it to the template.
    Monster() = default;
    /// A copy for another object: the own parts (slider, image) are found again in its awake().
    Monster(const Monster& other);

    /// Walking speed in local-position units per second.
    float speed = 500.0f;
    /// Seconds left of the snow slow while `snow` is set.
    float snow_count = 2.0f;
    /// Index in BP_Transfrom of the waypoint being walked to.
    int current_BP = 0;
    /// Health bar: value is the current HP, maximum the full HP. Found in awake() (child "HP").
    Slider* HP = nullptr;
    /// Picture while the monster is a money monster.
    Picture Money_Image;
    /// Picture while the monster is a money-robbing monster.
    Picture DeMoney_Image;
    /// Slowed by snow.
    bool snow = false;
    /// Every damaging hit pays the player 100.
    bool money = false;
    /// Every damaging hit takes 100 from the player while Money is above 0.
    bool demoney = false;
    /// The match it walks in: road, catalogue, money, life and the pools (wired on the template;
    /// copies share it).
    Ingame_Manager* ingame_manager = nullptr;

    /// Finds the health bar and the picture of this copy.
    void awake() override;
    /// Walks toward the next waypoint and runs the snow timer.
    void update(float dt) override;
    /// The contact rules, chosen by the touching shape's object name (shots, the road's end "BB").
    void on_trigger_enter(Trigger& other) override;
    /// The continuous rules of the fire and laser shots, once per physics step.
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
    /// Effect r (one of ten, from 0) of a random shot, after its extra Random_Money.
    void Random_Shot_Effect(int r);

private:
    // Finds the health bar (child "HP") and the picture of this copy.
    void Find_Parts();
    // Lowers the HP by `amount` (the slider keeps it within 0..maximum); the effects see the hit.
    void Damage(float amount);
    // Killed: back to the pool, the pay, the kill's sound and effects.
    void Die_Killed();
    Image* image_ = nullptr;
};

}  // namespace nr
