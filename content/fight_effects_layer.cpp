/*
 * Turns fight events into short-lived pieces that awake() builds hidden. hit() tints the monster
 * and sums damage in a slot of pending_; update() later flushes the slot, and flush() hands the
 * sum to show_number(). killed() and reached_castle() show their pieces at once. Each shown piece
 * has an age or a time left that the animate functions move by dt until they hide it for reuse.
 * The pools hold empty handles until awake() has run, so it must come before the events.
 */
#include "content/fight_effects_layer.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "content/ui_kit.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

constexpr Color hit_number_color{255, 244, 214, 255};
constexpr Color castle_color{255, 80, 64, 255};
constexpr Color flash_tint{255, 110, 110, 255};
constexpr Color burst_color{255, 214, 120, 255};
// Canvas units a second the numbers and coins rise.
constexpr float rise_speed = 90.0f;
// How far the burst's bits fly, and the castle flash's size.
constexpr float burst_reach = 70.0f;
constexpr float castle_flash_side = 150.0f;

// The clamp keeps the cast within 0 to 255 even when age passes life. With a life of 0.8, an age
// of 0.6 leaves a quarter, doubled to a half, so the alpha is 127.
inline std::uint8_t fade(float age, float life) {
    const float left = std::clamp(1.0f - age / life, 0.0f, 1.0f);
    // Fully visible for the first half, then fading out.
    return static_cast<std::uint8_t>(255.0f * std::min(1.0f, 2.0f * left));
}

// Writes the number without a heap allocation: short texts stay in the string's own buffer.
void set_number_text(Label& label, char sign, long value) {
    // A sign and the longest 64-bit value take 21 characters, so 24 are enough. No terminator is
    // written, as the length goes to assign(); if the conversion fails, the old text stays.
    char buf[24];
    char* at = buf;
    if (sign) *at++ = sign;
    auto [end, ec] = std::to_chars(at, buf + sizeof buf, value);
    if (ec != std::errc()) return;
    label.text.assign(buf, static_cast<std::size_t>(end - buf));
}

}  // namespace

void FightEffectsLayer::awake() {
    SceneObject& self = object();
    for (Number& n : numbers_) {
        SceneObject& o = self.create_child("Damage_Number");
        o.set_size({200.0f, 56.0f});
        Label& l = o.add_component<Label>();
        l.font_size = 38.0f;
        l.outline = true;
        l.text.reserve(16);
        n.object = o.ref();
        // A plain pointer beside the handle: the label lives on that object, so code must see the
        // handle resolve before it uses the pointer. The coins and bursts keep the same rule.
        n.label = &l;
        // show_number() takes an inactive object for a free one, so each number has to start
        // hidden.
        o.set_active(false);
    }
    for (Coin& c : coins_) {
        SceneObject& o = self.create_child("Coin_Pop");
        o.set_size({44.0f, 44.0f});
        c.icon = &o.add_component<Image>();
        c.icon->picture = services().resources().load_picture("Image/UI/Coin");
        SceneObject& t = o.create_child("Pay");
        t.set_size({120.0f, 48.0f});
        t.set_local_position({88.0f, 0.0f, 0.0f});  // just right of the coin
        c.label = &t.add_component<Label>();
        c.label->font_size = 36.0f;
        c.label->color = palette::gold;
        c.label->outline = true;
        c.label->align = TextAlign::Left;
        c.object = o.ref();
        o.set_active(false);
    }
    for (Burst& b : bursts_) {
        SceneObject& o = self.create_child("Death_Burst");
        for (Image*& bit : b.bits) {
            SceneObject& piece = o.create_child("Bit");
            piece.set_size({18.0f, 18.0f});
            bit = &piece.add_component<Image>();
            bit->color = burst_color;
        }
        b.object = o.ref();
        o.set_active(false);
    }
    SceneObject& flash = self.create_child("Castle_Flash");
    flash.set_size({castle_flash_side, castle_flash_side});
    castle_image_ = &flash.add_component<Image>();
    castle_image_->color = castle_color;
    castle_flash_ = flash.ref();
    flash.set_active(false);
    // The resting colour is read once, here, so life_text must be wired before awake(). Reading it
    // at each castle hit could pick up the red of a flash still running.
    if (life_text) life_rest_color_ = life_text->color;
}

void FightEffectsLayer::hit(SceneObject& monster, float damage) {
    // Different monsters can share a slot: indexes 5 and 69 both give slot 5. That is why the full
    // id is compared before any damage is added.
    Pending& p = pending_[monster.id().index % pending_count];
    // Mostly the same monster again while it still flashes (a burn hurts every step): only the
    // sums move.
    // (Handles compare by id: the ids are compared without making the monster's handle.)
    if (p.monster.id() == monster.id() && p.flash_left > 0.0f) {
        p.damage += damage;
        p.at = monster.scene_position();
        // Each hit restarts the flash, while `since` stays at the first hit of the sum. The tint
        // is already on, so the image needs no lookup.
        p.flash_left = flash_seconds;
        return;
    }
    first_hit(p, monster, damage);
}

void FightEffectsLayer::first_hit(Pending& p, SceneObject& monster, float damage) {
    if (!(p.monster.id() == monster.id())) {
        // Another monster had this slot: its number goes up now.
        if (p.monster.get()) flush(p);
        p.monster = monster.ref();
        // The slot's number comes from its address, so p must be an element of pending_ and never
        // a copy. The one is 64 bits wide because the shift can reach 63. Setting the bit after
        // flush() matters, as flush() clears it.
        pending_held_ |= std::uint64_t{1} << static_cast<std::size_t>(&p - pending_.data());
        p.damage = 0.0f;
        p.since = services().time();
        // Read before the tint below goes on; otherwise the flash colour would be kept as the
        // resting colour and put back after the flash.
        if (const auto* img = monster.get_component<Image>()) p.rest_color = img->color;
    }
    p.damage += damage;
    p.at = monster.scene_position();
    if (p.flash_left <= 0.0f)
        if (auto* img = monster.get_component<Image>()) img->color = flash_tint;
    p.flash_left = flash_seconds;
}

// Ends a slot's sum: puts the monster's colour back if its flash was cut short, shows the number
// and empties the slot. A monster that no longer exists still gets its number, at the last stored
// position.
void FightEffectsLayer::flush(Pending& p) {
    SceneObject* m = p.monster.get();
    if (m) {
        if (p.flash_left > 0.0f)
            if (auto* img = m->get_component<Image>()) img->color = p.rest_color;
        // A monster that has gone back to its pool shows its number where it was last hit.
        if (m->active_in_hierarchy()) p.at = m->scene_position();
    }
    // Sums under 0.5 would round to a floating "0", so they are dropped; 0.5 itself rounds to 1.
    if (p.damage >= 0.5f) show_number(p.at + Vec3{0.0f, 50.0f, 0.0f}, '\0', p.damage, hit_number_color);
    p = Pending{};
    // Still right after the reset above, since only the slot's address is used and not its
    // contents.
    pending_held_ &= ~(std::uint64_t{1} << static_cast<std::size_t>(&p - pending_.data()));
}

void FightEffectsLayer::show_number(Vec3 where, char sign, float value, Color color) {
    // A free number, else the oldest one shown.
    Number* n = &numbers_[0];
    // The first free number ends the walk, so the lowest `born` counts only when none is free.
    // With all 24 up, the next one restarts the number that was shown first.
    for (Number& c : numbers_) {
        SceneObject* o = c.object.get();
        if (o && !o->active_self()) {
            n = &c;
            break;
        }
        if (c.born < n->born) n = &c;
    }
    SceneObject* o = n->object.get();
    if (!o || !n->label) return;
    set_number_text(*n->label, sign, std::lround(value));
    n->color = color;
    n->label->color = color;
    n->age = 0.0f;
    n->born = ++spawned_;
    o->set_scene_position(where);
    o->set_active(true);
    n->shown = true;
}

void FightEffectsLayer::killed(Vec3 where, int coins) {
    Coin& c = coins_[static_cast<std::size_t>(next_coin_)];
    next_coin_ = (next_coin_ + 1) % coin_count;
    if (SceneObject* o = c.object.get(); o && c.label) {
        set_number_text(*c.label, '+', coins);
        c.age = 0.0f;
        o->set_scene_position(where + Vec3{-40.0f, -10.0f, 0.0f});
        o->set_active(true);
        c.shown = true;
    }
    Burst& b = bursts_[static_cast<std::size_t>(next_burst_)];
    next_burst_ = (next_burst_ + 1) % burst_count;
    if (SceneObject* o = b.object.get()) {
        b.age = 0.0f;
        o->set_scene_position(where);
        o->set_active(true);
        b.shown = true;
    }
}

void FightEffectsLayer::reached_castle(Vec3 where, int life_lost) {
    castle_left_ = castle_seconds;
    if (SceneObject* f = castle_flash_.get()) {
        f->set_scene_position(where);
        f->set_active(true);
    }
    // Lives lost come from the same pool as damage numbers, so either can take over the other's
    // oldest. A loss of 3 reads "-3".
    show_number(where + Vec3{0.0f, 60.0f, 0.0f}, '-', static_cast<float>(life_lost), castle_color);
    if (life_text) life_text->color = castle_color;
}

void FightEffectsLayer::update(float dt) {
    if (dt <= 0.0f) return;  // paused: everything holds
    // The walk below uses a copy of the bits, so a flush cannot disturb it. `held & (held - 1)`
    // drops the lowest set bit: from 10100, slot 2 is visited, then 10000 leaves slot 4.
    const double now = services().time();
    // In slot order, as every slot was once walked; a flush clears only its own slot's bit.
    for (std::uint64_t held = pending_held_; held != 0; held &= held - 1) {
        Pending& p = pending_[static_cast<std::size_t>(std::countr_zero(held))];
        // A held slot whose monster is gone and whose damage is spent waits for the next hit.
        if (p.damage <= 0.0f && (p.monster == ObjectRef() || !p.monster.get())) continue;
        if (p.flash_left > 0.0f) {
            p.flash_left -= dt;
            if (p.flash_left <= 0.0f)
                if (SceneObject* m = p.monster.get())
                    if (auto* img = m->get_component<Image>()) img->color = p.rest_color;
        }
        // Both the merge window and the flash must be over. Hits at 0.00 and 0.05 seconds come out
        // at about 0.15; one more at 0.10 keeps the flash on until 0.18 and holds the number until
        // then.
        if (now - p.since >= merge_seconds && p.flash_left <= 0.0f) flush(p);
    }
    // Runs after the flushes, so a number shown in this frame already ages and rises by this dt.
    animate_numbers(dt);
    animate_coins(dt);
    animate_bursts(dt);
    animate_castle(dt);
}

void FightEffectsLayer::animate_numbers(float dt) {
    for (Number& n : numbers_) {
        if (!n.shown) continue;
        SceneObject* o = n.object.get();
        if (!o || !o->active_self()) continue;
        n.age += dt;
        if (n.age >= number_seconds) {
            o->set_active(false);
            n.shown = false;
            continue;
        }
        Vec3 p = o->local_position();
        // At 90 units a second for 0.8 seconds, a number climbs about 72 units from where it was
        // placed.
        o->set_local_position({p.x, p.y + rise_speed * dt, p.z});
        n.label->color.a = fade(n.age, number_seconds);
    }
}

void FightEffectsLayer::animate_coins(float dt) {
    for (Coin& c : coins_) {
        if (!c.shown) continue;
        SceneObject* o = c.object.get();
        if (!o || !o->active_self()) continue;
        c.age += dt;
        if (c.age >= coin_seconds) {
            o->set_active(false);
            c.shown = false;
            continue;
        }
        Vec3 p = o->local_position();
        o->set_local_position({p.x, p.y + rise_speed * dt, p.z});
        const std::uint8_t a = fade(c.age, coin_seconds);
        c.icon->color.a = a;
        c.label->color.a = a;
    }
}

void FightEffectsLayer::animate_bursts(float dt) {
    for (Burst& b : bursts_) {
        if (!b.shown) continue;
        SceneObject* o = b.object.get();
        if (!o || !o->active_self()) continue;
        b.age += dt;
        if (b.age >= burst_seconds) {
            o->set_active(false);
            b.shown = false;
            continue;
        }
        // Age is below burst_seconds here, so t stays under 1 and the alpha cannot go negative.
        // Halfway, at t = 0.5, the bits are 52.5 units out, 12.6 wide and at alpha 127.
        const float t = b.age / burst_seconds;
        const float reach = burst_reach * (1.0f - (1.0f - t) * (1.0f - t));  // fast out, slowing
        const float side = 18.0f * (1.0f - 0.6f * t);
        for (int i = 0; i < bits_per_burst; ++i) {
            // Six bits stand 60 degrees apart, and the 0.4 radians turn the whole ring so that
            // none flies straight along an axis.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / bits_per_burst + 0.4f;
            SceneObject& bit = b.bits[static_cast<std::size_t>(i)]->object();
            bit.set_local_position({reach * std::cos(a), reach * std::sin(a), 0.0f});
            bit.set_size({side, side});
            b.bits[static_cast<std::size_t>(i)]->color.a = static_cast<std::uint8_t>(255.0f * (1.0f - t));
        }
    }
}

// Counts down from castle_seconds; another castle hit meanwhile sets it back to full, which
// restarts the pulses. Reaching zero hides the flash and gives the life label its resting colour.
void FightEffectsLayer::animate_castle(float dt) {
    if (castle_left_ <= 0.0f) return;
    castle_left_ -= dt;
    SceneObject* f = castle_flash_.get();
    if (castle_left_ <= 0.0f) {
        if (f) f->set_active(false);
        if (life_text) life_text->color = life_rest_color_;
        return;
    }
    // Two quick pulses of red over the castle.
    const float t = 1.0f - castle_left_ / castle_seconds;
    // The cosine makes two full turns as t goes from 0 to 1, while (1 - t) weakens them: alpha is
    // 170 at the start, 20 at a quarter and 95 at half. The added 20 keeps a faint red between
    // pulses.
    const float pulse = 0.5f + 0.5f * std::cos(t * 4.0f * std::numbers::pi_v<float>);
    if (castle_image_) castle_image_->color.a = static_cast<std::uint8_t>(150.0f * pulse * (1.0f - t) + 20.0f);
}

// Asks each object for its own active state, so hiding a parent does not change the count. The two
// counts below work the same way.
int FightEffectsLayer::numbers_shown() const {
    return static_cast<int>(std::count_if(numbers_.begin(), numbers_.end(), [](const Number& n) {
        const SceneObject* o = n.object.get();
        return o && o->active_self();
    }));
}

int FightEffectsLayer::coins_shown() const {
    return static_cast<int>(std::count_if(coins_.begin(), coins_.end(), [](const Coin& c) {
        const SceneObject* o = c.object.get();
        return o && o->active_self();
    }));
}

int FightEffectsLayer::bursts_shown() const {
    return static_cast<int>(std::count_if(bursts_.begin(), bursts_.end(), [](const Burst& b) {
        const SceneObject* o = b.object.get();
        return o && o->active_self();
    }));
}

}  // namespace nr
