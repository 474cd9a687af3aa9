#pragma once
#include <array>
#include <cstdint>

#include "game/units/fight_effects.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

class Image;
class Label;

/// What the fight shows on the map: a hit flashes the monster and floats its damage up, a kill
/// pops the coins it paid and leaves a short burst, a monster at the castle flashes the castle
/// and the life label and floats the life it took. Every piece is made once, in awake(), as
/// children of this object, and reused; nothing is made or allocated while the fight runs.
/// Hits on one monster within `merge_seconds` become one number, and when more numbers are
/// wanted than the pool holds the oldest is taken over, so a busy wave stays readable.
/// Put it on an object of the match screen in the shots' drawing layer; the match controller's
/// `fight_effects` points at it. Effects move on game time: a paused match holds them too.
class FightEffectsLayer : public ComponentOf<FightEffectsLayer>, public Fight_Effects {
public:
    // [SECTION] Sizes of the pools and timings.
    static constexpr int number_count = 24;
    static constexpr int coin_count = 12;
    static constexpr int burst_count = 10;
    static constexpr int bits_per_burst = 6;
    static constexpr int pending_count = 64;
    /// Hits on one monster closer together than this make one number.
    static constexpr double merge_seconds = 0.15;
    /// How long a monster shows a hit.
    static constexpr float flash_seconds = 0.08f;
    static constexpr float number_seconds = 0.8f;
    static constexpr float coin_seconds = 0.9f;
    static constexpr float burst_seconds = 0.35f;
    static constexpr float castle_seconds = 0.6f;

    // [SECTION] Wired by content.
    /// The life label, flashed red when the castle is hit (null: none).
    Label* life_text = nullptr;

    void awake() override;
    void update(float dt) override;

    void hit(SceneObject& monster, float damage) override;
    void killed(Vec3 where, int coins) override;
    void reached_castle(Vec3 where, int life_lost) override;

    // [SECTION] For tests.
    /// Floating numbers now shown.
    int numbers_shown() const;
    /// Coin pops now shown.
    int coins_shown() const;
    /// Bursts now shown.
    int bursts_shown() const;

private:
    // Each effect's `shown` says whether this layer made its object active last, or inactive:
    // nothing else turns them on, so the frame's animation looks only at the ones shown.
    // One floating text (a damage number or a life lost).
    struct Number {
        ObjectRef object;
        bool shown = false;
        Label* label = nullptr;
        float age = 0.0f;
        std::uint64_t born = 0;  // spawn order, to find the oldest
        Color color{};
    };
    struct Coin {
        ObjectRef object;
        bool shown = false;
        Image* icon = nullptr;
        Label* label = nullptr;
        float age = 0.0f;
    };
    struct Burst {
        ObjectRef object;
        bool shown = false;
        std::array<Image*, bits_per_burst> bits{};
        float age = 0.0f;
    };
    // Hits on one monster waiting to become a number, and its flash. A slot a cache line: a hit
    // touches one line, and the slot's address is a shift of its number.
    struct alignas(64) Pending {
        ObjectRef monster;
        float damage = 0.0f;
        double since = 0.0;
        float flash_left = 0.0f;
        Color rest_color{255, 255, 255, 255};
        Vec3 at{};
    };

    // hit() past its common case: a new monster in the slot, or one whose flash is over.
    void first_hit(Pending& p, SceneObject& monster, float damage);
    // `sign` goes before the number ('\0': none).
    void show_number(Vec3 where, char sign, float value, Color color);
    void flush(Pending& p);
    void animate_numbers(float dt);
    void animate_coins(float dt);
    void animate_bursts(float dt);
    void animate_castle(float dt);

    std::array<Number, number_count> numbers_{};
    std::array<Coin, coin_count> coins_{};
    std::array<Burst, burst_count> bursts_{};
    std::array<Pending, pending_count> pending_{};
    // Bit i set: pending_[i] was given a monster by hit() and not flushed since. The others are
    // empty, and the frame's walk skips them without looking.
    std::uint64_t pending_held_ = 0;
    static_assert(pending_count <= 64, "one bit a slot");
    ObjectRef castle_flash_;
    Image* castle_image_ = nullptr;
    float castle_left_ = 0.0f;
    Color life_rest_color_{};
    std::uint64_t spawned_ = 0;
    int next_coin_ = 0;
    int next_burst_ = 0;
};

}  // namespace nr
