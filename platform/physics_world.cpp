#include "platform/physics_world.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bit_copy.hpp"
#include "platform/no_guessed_calls.hpp"
#include "platform/scene_object.hpp"
#include "platform/trigger.hpp"


namespace nr {

namespace {

constexpr int kLayers = max_trigger_layers;

// The index of a single-bit layer, or -1 for any other value (no layer at all).
int layer_index(LayerBits bits) {
    // Spelled out: std::has_single_bit becomes a library call to popcount without -mpopcnt.
    return bits != 0 && (bits & (bits - 1)) == 0 ? std::countr_zero(bits) : -1;
}
// A shape reaching further than this many cells from its centre is tested against every other
// shape instead: searches widen by the largest reach (bounding radius) of the layer they look at.
constexpr float kMaxReachCells = 4.0f;
// The smallest cell side of a layer, as a part of the world's cell size.
constexpr float kSmallShapeCell = 0.5f;
// Cell coordinates are clamped here, so that shapes far off the canvas still hash.
constexpr float kCellLimit = 1.0e9f;
constexpr float kFloatMax = std::numeric_limits<float>::max();
// A layer with at most this many shapes on its grid puts them all in one cell.
constexpr std::size_t kFewShapes = 32;

enum class Kind : std::uint8_t { Exit, Enter, Stay };

// An exit waiting for delivery: a pair that ended, by moving apart or by remove().
struct PendingExit {
    Trigger* a;
    Trigger* b;
    std::uint32_t ea, eb;  // registrations the pair belonged to
    std::uint8_t sides;    // bit 0: tell a, bit 1: tell b
    bool dropped;          // one side is being freed during a delivery: deliver nothing
};

// An overlapping pair, kept from one step to the next, sorted by key. Enters and stays are
// delivered straight from this list, and the step's diff copies it whole: four to two cache lines.
// Every contact that outlives its first step had its enter delivered, so its end owes an exit: one
// whose side leaves before its enter is over at once.
struct Contact {
    std::uint64_t key;  // (lower contact id, higher contact id)
    Trigger* a;         // lower contact id; null once the contact is over (see end())
    Trigger* b;
    std::uint32_t ea, eb;  // registrations of a and b
    // Ended by remove() or dropped: no event of it is delivered, and the next diff leaves it out
    // (its key is then 0, below every pair's: ids start at 1).
    bool over() const { return a == nullptr; }
};
static_assert(sizeof(Contact) <= 32);

// A pair found in this step's search, by index in the world's order (lower first).
struct Found {
    std::uint32_t lo, hi;
};

enum class Place : std::uint8_t { Skip, Grid, Big };

// Body::flags.
constexpr std::uint8_t kStale = 1;  // read the shape again from its trigger and object before use
constexpr std::uint8_t kPlain = 2;  // a circle around its object's scene position: a move sets it
constexpr std::uint8_t kBad = 4;    // not a finite shape (not a circle: its reading decides)
constexpr std::uint8_t kMoved = 8;  // a plain circle whose object was marked moved: read the centre again
constexpr std::uint8_t kNoLayer = 0xFF;

// A registered trigger's shape, kept from step to step: small, as the step reads them several
// times over. It is read from its trigger and object only when marked stale (the trigger
// joined or changed, or its object moved other than by a plain move, which writes the centre), so a
// step reads these instead of every trigger and object. Other shapes than circles keep their whole
// placed shape beside (Impl::boxes).
struct Body {
    Vec2 center;
    float reach;           // bounding radius around the centre: a circle's own radius
    std::uint32_t obj;     // the object's slot: shapes of one object never pair
    std::uint8_t layer;    // index, or kNoLayer
    Place place;           // per step
    bool circle;
    std::uint8_t flags = kStale;
};
static_assert(sizeof(Body) == 20);

constexpr std::uint32_t kPlainCircle = 0x100;  // Impl::cell_tag: the bounding circle is the shape

std::uint64_t pair_key(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t(lo) << 32) | hi; }

std::uint32_t cell_hash(int cx, int cy, int layer) {
    std::uint32_t h = std::uint32_t(cx) * 0x9E3779B1u ^ std::uint32_t(cy) * 0x85EBCA77u ^ std::uint32_t(layer) * 0xC2B2AE3Du;
    return h ^ (h >> 15);
}

bool boxes_touch(const Aabb& a, const Aabb& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool finite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}

}  // namespace

struct PhysicsWorld::Impl {
    std::array<std::uint8_t, kLayers> meet{};  // bit b of meet[a]: layers a and b meet
    float cell = 128.0f;
    std::uint32_t next_id = 1;
    bool busy = false;     // stepping or delivering
    bool dirty = false;    // a remove() happened since the last purge
    bool changed = false;  // the registered set changed since the last step
    // Every registered object has one shape, so no two slots share an object (set with the slots:
    // an object's number of shapes changes only with the registered set).
    bool one_shape_each = false;
    bool renumbered = true;  // `order` changed since the last refresh: slots and ids to set again

    // Registered triggers in contact-id order (null where removed), then the ones added since the
    // last step. Trigger::physics_slot indexes `order`, or `joining` past the end of `order`.
    std::vector<Trigger*> order, joining;

    std::vector<Contact> contacts, next_contacts;
    std::vector<PendingExit> exits;

    // Per step, indexed like `order`.
    std::vector<Body> bodies;
    std::vector<PlacedShape> boxes;  // per slot, written for the shapes that are not circles
    std::vector<std::uint32_t> ids;  // contact ids, for the pair keys
    std::vector<Found> found, sorted;  // found holds nfound pairs; its size only grows
    std::size_t nfound = 0;
    // The pairs of searches of one cell whose shape is the lower side of all its pairs: each such
    // search gives its shape's pairs as one run in slot order, which sort_found copies into its
    // group whole. nrun_pairs pairs in run_pairs (its size only grows), run i of them for lower
    // index runs[i].lo.
    struct Run {
        std::uint32_t lo, begin, n;
    };
    std::vector<Found> run_pairs;
    std::size_t nrun_pairs = 0;
    std::vector<Run> runs;
    // Per search of the plan, where its pairs in `found` and its runs end.
    struct Piece {
        std::uint32_t found_end, runs_end;
    };
    std::array<Piece, std::size_t(kLayers) * kLayers> pieces{};
    // Per lower index lo, at lo + 1: the pairs found with it, counted as they are written (see
    // sort_found); zero between steps.
    std::vector<std::uint32_t> group_start;

    // Broad phase, rebuilt every step into the same storage.
    std::array<std::vector<std::uint32_t>, kLayers> by_layer;
    std::vector<std::uint32_t> big;
    std::vector<std::uint32_t> bucket_start;
    std::vector<std::uint32_t> candidates;
    // The grid's entries, one array per field: with the bounding circle beside the slot, pairs
    // of circles are decided without touching the body. The ones the four-wide filter reads
    // have three more at the end, read past a row's last entry and masked off.
    std::vector<std::uint32_t> cell_body;
    std::vector<std::uint32_t> cell_tag;  // layer, plus kPlainCircle
    std::vector<std::uint32_t> cell_obj;
    std::vector<float> cell_x, cell_y, cell_r;
    std::vector<int> cell_cx, cell_cy;  // the entry's cell, written for hashed layers only
    // Per step, the shapes of the grids that are read cell by cell, in the order of by_layer from
    // each grid's `first` on: their centres, then their buckets (and cells, for hashed layers).
    std::vector<float> grid_x, grid_y;
    std::vector<std::uint32_t> grid_bucket;
    std::vector<int> grid_cx, grid_cy;
    std::uint32_t mask = 0;

    // `per_side` is one over the cell side: a product rounds the same way for every shape and
    // every search (it is monotonic), so cells, extents and searches stay consistent, and it
    // costs far less than a division.
    static int cell_of(float v, float per_side) {
        float c = std::clamp(v * per_side, -kCellLimit, kCellLimit);
        int i = static_cast<int>(c);
        return i - (c < static_cast<float>(i) ? 1 : 0);
    }

#if defined(__SSE2__)
    // cell_of() of four numbers at once: the same steps (the cells stay well inside int).
    static __m128i cells_of(__m128 v, __m128 per_side) {
        __m128 c = _mm_mul_ps(v, per_side);
        c = _mm_max_ps(c, _mm_set1_ps(-kCellLimit));
        c = _mm_min_ps(c, _mm_set1_ps(kCellLimit));
        const __m128i i = _mm_cvttps_epi32(c);
        // Less one where truncating went up (negative numbers with a fraction): the mask is -1.
        return _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(c, _mm_cvtepi32_ps(i))));
    }
#endif

    bool layers_meet(int a, int b) const { return (meet[a] >> b) & 1u; }

    Trigger*& entry(int slot) {
        auto s = static_cast<std::size_t>(slot);
        return s < order.size() ? order[s] : joining[s - order.size()];
    }

    void add(Trigger& t, PhysicsWorld* self) {
        if (t.contact_id_ == 0) t.contact_id_ = next_id++;
        t.world_ = self;
        t.physics_slot = static_cast<int>(order.size() + joining.size());
        joining.push_back(&t);
        changed = true;
        // The object tells the world of its moves through its only shape (or, with several, through
        // its components).
        SceneObject& o = t.object();
        o.shape_ = o.shapes_++ == 0 ? &t : nullptr;
        o.shape_slot_ = -1;  // given at the next step
        o.shape_center_ = nullptr;
    }

    // Triggers of each layer that left the world so far (see PhysicsWorld::departures).
    std::array<std::uint64_t, kLayers> departed{};

    std::uint64_t departures_of(LayerBits layers) const {
        if (const int l = layer_index(layers); l >= 0) return departed[static_cast<std::size_t>(l)];
        std::uint64_t n = 0;
        for (int l = 0; l < kLayers; ++l)
            if ((layers >> l) & 1u) n += departed[static_cast<std::size_t>(l)];
        return n;
    }

    // Whether part c hears a stay from `other` now: one of its stay layers, and not asleep
    // (Component::sleep_stays_until_departure).
    // The sleep first: it is what most such parts have, and it does not read the other side.
    bool hears_stay(const Component& c, const Trigger& other) const {
        const LayerBits asleep = c.stays_asleep_on();
        if (asleep != 0 && departures_of(asleep) == c.stays_asleep_at()) return false;
        // Component::hears_stays_from with the part's layers tested first: most such parts
        // pass over a whole layer, and that test alone decides them.
        const LayerBits heard = c.stay_layers(), layer = other.layer();
        return heard == every_layer || ((heard & layer) != 0 && (layer & (layer - 1)) == 0);
    }

    // Triggers taken out of the world so far, and their number after the step's purge: while the
    // two agree, every contact that is not over still holds both registrations.
    std::uint64_t removals = 0, removals_purged = 0;
    // Components with trigger calls added to objects that lacked them, and their number when the
    // step read the objects' calls.
    std::uint64_t new_calls = 0, new_calls_read = 0;
    bool calls_sure() const { return new_calls == new_calls_read; }
    // Per slot: the trigger calls of its object, read by refresh. Until the step is delivered,
    // contact k is the pair sorted[k], so its sides' calls are found without reading them.
    std::vector<std::uint8_t> calls;

    void take_out(Trigger& t) {
        SceneObject& o = t.object();
        --o.shapes_;
        o.shape_ = nullptr;
        o.shape_slot_ = -1;
        o.shape_center_ = nullptr;
        ++removals;
        ++disturbances;
        if (delivering && static_cast<std::size_t>(t.physics_slot) < gone.size()) {
            gone[static_cast<std::size_t>(t.physics_slot)] = 1;
            gone_slots.push_back(static_cast<std::uint32_t>(t.physics_slot));
        }
        if (static_cast<std::size_t>(t.physics_slot) < order.size()) vacated.push_back(static_cast<std::uint32_t>(t.physics_slot));
        entry(t.physics_slot) = nullptr;
        t.physics_slot = -1;
        ++t.epoch;
        if (int l = layer_index(t.layer()); l >= 0) {
            ++departed[static_cast<std::size_t>(l)];
            // A part kept as asleep on this layer may be awake now (or one awake, asleep).
            if (t.layer() & hearing_watch) forget_hearing();
        }
        dirty = true;
        changed = true;
    }

    // Forgets every reference to t without telling anyone.
    void drop(Trigger& t) {
        ++drops;
        ++disturbances;
        for (Contact& c : contacts)
            if (c.a == &t || c.b == &t) end(c);
        for (PendingExit& e : exits)
            if (e.a == &t || e.b == &t) e.dropped = true;
    }

    // Triggers freed without their on_destroy (a scene being torn down) are dropped in one pass
    // over the contacts, not one pass each: tearing down n triggers stays linear. The pass runs
    // before anything reads a contact or a freed address can come back as a new trigger.
    std::vector<const Trigger*> forgotten;

    void drop_forgotten() {
        if (forgotten.empty()) return;
        std::sort(forgotten.begin(), forgotten.end());
        auto gone = [this](const Trigger* t) { return std::binary_search(forgotten.begin(), forgotten.end(), t); };
        for (Contact& c : contacts)
            if (!c.over() && (gone(c.a) || gone(c.b))) end(c);
        for (PendingExit& e : exits)
            if (gone(e.a) || gone(e.b)) e.dropped = true;
        forgotten.clear();
    }

    // Ends the contacts that lost a side to remove(); their exits join the queue.
    void purge() {
        if (!dirty) return;
        dirty = false;
        if (delivering) {
            // Contact k is pair sorted[k], and a side that left since the step's purge has its slot
            // marked in `gone` (see take_out): the contacts of the others are passed over on the
            // pairs alone, without reading their triggers.
            const Found* const pair = sorted.data();
            const std::uint8_t* const left = gone.data();
            for (std::size_t k = 0, n = contacts.size(); k < n; ++k)
                if (left[pair[k].lo] | left[pair[k].hi]) [[unlikely]] purge(contacts[k]);
            return;
        }
        for (Contact& c : contacts) purge(c);
    }

    void purge(Contact& c) {
        if (c.over()) return;
        bool gone_a = c.a->epoch != c.ea, gone_b = c.b->epoch != c.eb;
        if (!gone_a && !gone_b) return;
        const std::uint8_t sides = (gone_a ? 0 : 1) | (gone_b ? 0 : 2);
        if (sides) exits.push_back({c.a, c.b, c.ea, c.eb, sides, false});
        end(c);
    }

    bool any_dead = false;  // some contact is over since the last compaction

    void end(Contact& c) {
        c.a = nullptr;
        c.key = 0;  // never one of the next diff's keys: it passes the contact over, as ended
        any_dead = true;
    }

    void compact() {
        if (!any_dead) return;
        any_dead = false;
        std::erase_if(contacts, [](const Contact& c) { return c.over(); });
    }

    static bool by_contact_id(const Trigger* x, const Trigger* y) { return x->contact_id_ < y->contact_id_; }

    // Brings the newly added triggers into `order`, keeping it sorted by contact id. What the world
    // keeps per slot (shapes, calls, who hears) goes along with its trigger; the new ones are read
    // at the next refresh and delivery. Shots join and leave in most of the game's steps, so only
    // the slots that move are written: the ones after the first taken-out slot move down, then the
    // ones after the first joiner's place move up, by a merge from the back.
    // Moves the `count` slots from `from` on to `to` on (the ranges may overlap). Between two
    // slots that leave or join there are long runs of slots that stay together: moved one run at
    // a time, array by array, rather than slot by slot.
    void move_slots(std::size_t from, std::size_t to, std::size_t count) {
        if (count == 0 || from == to) return;
        auto move = [from, to, count](auto& v) {
            const auto first = v.begin() + static_cast<std::ptrdiff_t>(from);
            const auto last = first + static_cast<std::ptrdiff_t>(count);
            if (to < from)
                std::copy(first, last, v.begin() + static_cast<std::ptrdiff_t>(to));
            else
                std::copy_backward(first, last, v.begin() + static_cast<std::ptrdiff_t>(to + count));
        };
        move(order);
        move(bodies);
        move(calls);
        move(ears);
        move(stay_ears);
        move(hearing);
        move(boxes);  // a placed shape beside goes along, rather than being read again
    }

    // The slots of `order` taken out since the last settle_order, each once (a vacated slot stays
    // empty until then: triggers join through `joining`).
    std::vector<std::uint32_t> vacated;

    void settle_order() {
        if (!changed) return;
        changed = false;
        renumbered = true;
        const std::size_t n = order.size();
        ears.resize(n);
        stay_ears.resize(n);
        hearing.resize(n);
        // The slots before the first one vacated since the last settling stay where they are; the
        // runs between vacated slots move down, one after the other.
        std::sort(vacated.begin(), vacated.end());
        std::size_t kept = vacated.empty() ? n : vacated[0];
        for (std::size_t v = 0; v < vacated.size(); ++v) {
            const std::size_t from = vacated[v] + 1, end = v + 1 < vacated.size() ? vacated[v + 1] : n;
            move_slots(from, kept, end - from);
            kept += end - from;
        }
        vacated.clear();
        std::erase(joining, nullptr);
        const std::size_t total = kept + joining.size();
        order.resize(total);
        bodies.resize(total);
        calls.resize(total);
        ears.resize(total);
        stay_ears.resize(total);
        hearing.resize(total);
        boxes.resize(total);
        if (!joining.empty()) {
            std::sort(joining.begin(), joining.end(), by_contact_id);
            // Contact ids are distinct: the larger of the two goes last, the same order as std::merge.
            // From the back: the slots above the last joiner's place move up past all the joiners,
            // those between it and the one before past one joiner less, and so on.
            // The slots below i are in contact-id order: each joiner's place is found by halves.
            std::size_t i = kept, j = joining.size();
            while (j > 0) {
                Trigger* const joiner = joining[j - 1];
                const auto below = order.begin();
                const std::size_t from = static_cast<std::size_t>(
                    std::upper_bound(below, below + static_cast<std::ptrdiff_t>(i), joiner, by_contact_id) - below);
                move_slots(from, from + j, i - from);
                i = from;
                const std::size_t w = i + --j;
                order[w] = joining[j];
                bodies[w] = Body{};
                calls[w] = 0;
                ears[w] = Ears{};
                stay_ears[w] = StayEar{};
                hearing[w] = 0;
            }
            joining.clear();
        }
        boxes.resize(total);
        scan_for_stale = true;
        stale_slots.clear();
    }

    // The shape of slot i from its trigger and object.
    void read_shape(std::size_t i) {
        const Trigger* t = order[i];
        Body& b = bodies[i];
        b.flags = 0;
        const SceneObject& o = t->object();
        // Read first, so that the object is up to date even where its shape is placed from its
        // local values (a root): marking an object moved tells its shapes only when it was not
        // marked already, so an object whose shapes are not stale must be up to date.
        const Vec2 at = o.scene_position().xy();
        b.obj = o.id().index;
        calls[i] = o.trigger_calls();
        const int l = layer_index(t->layer());
        b.layer = l < 0 || l >= kLayers ? kNoLayer : static_cast<std::uint8_t>(l);
        // Plain circles are most of the load: no virtual call for them.
        if (&typeid(*t) == &typeid(CircleTrigger)) {
            const bool plain = t->offset() == Vec2{};
            b.circle = true;
            b.center = plain ? at : t->scene_center();
            b.reach = std::max(static_cast<const CircleTrigger*>(t)->radius(), 0.0f);
            if (plain) b.flags = kPlain;
            if (!circle_finite(b.center, b.reach)) b.flags |= kBad;
        } else {
            const PlacedShape shape = t->placed();
            b.circle = shape.kind == PlacedShape::Kind::Circle;
            b.center = shape.center;
            b.reach = b.circle ? shape.radius : std::hypot(shape.half_size.x, shape.half_size.y);
            if (!b.circle) boxes[i] = shape;
            if (!finite(shape_bounds(shape)) || !std::isfinite(b.reach)) b.flags = kBad;
        }
        point_mover(i);
    }

    // While slot i holds a plain circle, up to date, that is its object's only shape, the object
    // writes its moves straight into the centre, without a call (a move is the most common
    // change by far). Told again whenever the slot is read, marked or numbered anew.
    void point_mover(std::size_t i) {
        SceneObject& o = order[i]->object();
        Body& b = bodies[i];
        const bool direct = o.shape_slot_ == static_cast<std::int32_t>(i) && (b.flags & (kPlain | kBad | kStale | kMoved)) == kPlain;
        o.shape_center_ = direct ? &b.center : nullptr;
        if (direct) {
            // A magnitude m lies within d exactly when m + (2^31 - 1 - d) stays below 2^31.
            const std::uint64_t past = 0x7FFFFFFFu - bit_copy<std::uint32_t>(farthest_finite(b.reach));
            o.shape_limit_ = past << 32 | past;
        }
    }

    // The largest distance d from the origin for which a circle of radius r (finite, not
    // negative) passes circle_finite: |c| + r grows with |c|, so a centre passes exactly when
    // both its coordinates lie within d. As bits, it orders like the magnitudes of other floats,
    // and every number that is not (NaN) lies above it.
    static float farthest_finite(float r) {
        // Below half a step between floats at the largest one, adding r cannot pass it.
        if (r < 0x1p103f) return kFloatMax;
        float d = std::max(kFloatMax - r, 0.0f);
        while (d < kFloatMax && std::nextafter(d, HUGE_VALF) + r <= kFloatMax) d = std::nextafter(d, HUGE_VALF);
        while (d > 0.0f && !(d + r <= kFloatMax)) d = std::nextafter(d, 0.0f);
        return d;
    }

    // For a circle the same as every side of its bounds and the radius being finite (r is not
    // negative): |c| + r is exactly the magnitude of the side further out.
    static bool circle_finite(Vec2 c, float r) { return std::fabs(c.x) + r <= kFloatMax && std::fabs(c.y) + r <= kFloatMax; }

    // Slots marked stale since the last refresh, unless the slots were numbered again since
    // (then every slot's mark is looked at).
    std::vector<std::uint32_t> stale_slots;
    bool scan_for_stale = true;

    [[gnu::noinline]] void mark_stale_slot(std::size_t slot) {
        Body& b = bodies[slot];
        order[slot]->object().shape_center_ = nullptr;
        if (b.flags & kStale) return;
        const bool listed = b.flags & kMoved;
        b.flags |= kStale;
        if (!scan_for_stale && !listed) stale_slots.push_back(static_cast<std::uint32_t>(slot));
    }

    // The object of the slot was marked moved: a plain circle needs only its centre read again
    // (its layer, size and calls are as they were), anything else the whole shape.
    [[gnu::noinline]] void mark_moved_slot(std::size_t slot) {
        Body& b = bodies[slot];
        if ((b.flags & (kPlain | kBad)) != kPlain) return mark_stale_slot(slot);
        if (b.flags & (kStale | kMoved)) return;
        b.flags |= kMoved;
        order[slot]->object().shape_center_ = nullptr;
        if (!scan_for_stale) stale_slots.push_back(static_cast<std::uint32_t>(slot));
    }

    // Brings slot i up to date (see kStale, kMoved); true when its place among the grids may
    // have changed.
    bool renew(std::size_t i) {
        Body& b = bodies[i];
        if (b.flags & kStale) {
            read_shape(i);
            return true;
        }
        b.flags &= static_cast<std::uint8_t>(~kMoved);
        // As read_shape() does for a plain circle; one whose place is not finite is read whole,
        // which marks it bad.
        const Vec2 at = order[i]->object().scene_position().xy();
        if (!circle_finite(at, b.reach)) {
            read_shape(i);
            return true;
        }
        b.center = at;
        point_mover(i);
        return false;
    }

    // The trigger's shape changed, or its object moved: read it again before the next step.
    void mark_stale(const Trigger& t) {
        const auto slot = static_cast<std::size_t>(t.physics_slot);
        if (slot < bodies.size()) mark_stale_slot(slot);  // joining ones are read anyway
    }

    // A plain move of the object of slot `slot` to (x, y): the circle takes the centre unless
    // the shape must be read again anyway or the centre is not finite (which reading decides).
    void placed_at(std::size_t slot, float x, float y) {
        Body& b = bodies[slot];
        if ((b.flags & (kPlain | kBad | kStale)) == kPlain && circle_finite({x, y}, b.reach))
            b.center = {x, y};
        else
            mark_stale_slot(slot);
    }

    // A layer's grid: a dense rectangle of cells when its shapes lie close together (the canvas),
    // else hash buckets shared by such layers.
    struct LayerGrid {
        bool dense = false;
        bool single = false;     // few shapes: all in one cell, which every search reads whole
        float side = 0.0f;       // cell side of this step
        float per_side = 0.0f;   // one over it
        float next_side = 0.0f;  // for the next step: the layer's reach, so that wide shapes do not
                                 // make every search visit many empty cells
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // cells in use
        int w = 0, h = 0;
        std::uint32_t base = 0;  // first bucket of the rectangle
        std::uint32_t first = 0;  // where its shapes begin in grid_x... (not single)
    };
    std::array<LayerGrid, kLayers> grids;
    std::uint32_t hashed_base = 0;

    std::array<float, kLayers> reach{};  // largest bounding radius of the layer's grid shapes

    // A grid layer whose shapes stand still (the towers' ranges): its circles are copied, once,
    // into every cell of a finer grid that the centre of a circle of a searching layer can lie in
    // while the two may overlap. A search of a circle then reads the one cell of its centre, a
    // single run of entries in slot order, with no window to work out. Kept while the layer's
    // shapes are the same from step to step (slots, centres, sizes and objects compared with a
    // copy each step: a plain move writes the centre without a call, so nothing tells of it).
    struct StillGrid {
        // The layer's shapes as copied: slots, and the part of each Body a search reads.
        struct Copy {
            Vec2 center;
            float reach;
            std::uint32_t obj;
        };
        std::vector<std::uint32_t> slot;
        std::vector<Copy> copy;
        bool copied = false;
        bool built = false;
        std::uint32_t quiet = 0;   // steps the copy held
        std::uint32_t misses = 0;  // copies that did not hold, in a row: the next waits longer
        std::uint32_t wait = 0;    // steps before the next copy
        float q_reach = 0.0f;      // the widest searching circle the cells were made for
        float per_side = 0.0f;
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<std::uint32_t> start;  // per cell, and its end
        // The entries, as the grid's (with three more, read past a run's end and masked off).
        std::vector<float> ex, ey, er;
        std::vector<std::uint32_t> eobj, eslot;
    };
    std::array<StillGrid, kLayers> still;
    // The room reserve() made in every layer's still grid, in cells and entries (0: none made, a
    // still grid takes what it needs). A still grid that would not fit is not made, and the
    // usual grid serves: no step of a reserved world allocates for it.
    std::size_t still_cells_room = 0, still_entries_room = 0;
    // Steps a layer's copy must hold before its still grid is made.
    static constexpr std::uint32_t kQuietSteps = 2;

    // Which slots are on which layer's grid and which are wide, and each layer's widest reach:
    // kept while no shape was read again, the registered set stayed, and the meeting layers and
    // the cell size are as they were. Only the centres change from step to step.
    bool places_stale = true;
    std::uint32_t places_live = 0;
    float places_max_reach = 0.0f;
    std::array<float, kLayers> widest{};
    std::uint32_t circle_layers = 0;  // bit per layer: every shape on its grid is a circle

    void place_shapes(std::uint32_t live, float max_reach) {
        places_stale = false;
        places_live = live;
        places_max_reach = max_reach;
        for (auto& l : by_layer) l.clear();
        big.clear();
        widest.fill(0.0f);
        std::uint32_t not_circles = 0;
        const std::size_t n = bodies.size();
        for (std::size_t i = 0; i < n; ++i) {
            Body& b = bodies[i];
            const int l = b.layer;
            if (l == kNoLayer || !((live >> l) & 1u) || (b.flags & kBad)) {
                b.place = Place::Skip;
            } else if (b.reach > max_reach) {
                b.place = Place::Big;
                big.push_back(static_cast<std::uint32_t>(i));
            } else {
                b.place = Place::Grid;
                widest[l] = std::max(widest[l], b.reach);
                by_layer[l].push_back(static_cast<std::uint32_t>(i));
                if (!b.circle) not_circles |= 1u << l;
            }
        }
        circle_layers = ~not_circles;
    }

    void refresh() {
        for (int l = 0; l < kLayers; ++l) {
            // Cells are sized by the reach of the step before: only the speed depends on it. Layers
            // of small shapes get half cells: crowds of them (shots round a monster) are searched
            // over a smaller area; the wide-shape limit stays with the whole cell.
            grids[l].side = std::max(cell * kSmallShapeCell, grids[l].next_side);
            // Capped so that a tiny cell cannot make it infinite (0 times that is not a number).
            grids[l].per_side = std::min(1.0f / grids[l].side, 1.0e30f);
        }
        std::uint32_t live = 0;
        for (int l = 0; l < kLayers; ++l)
            if (meet[l]) live |= 1u << l;
        const float max_reach = kMaxReachCells * cell;
        const std::size_t n = order.size();
        ids.resize(n);
        new_calls_read = new_calls;
        // Slots and ids change only when the registered set does.
        if (renumbered) {
            renumbered = false;
            one_shape_each = true;
            for (std::size_t i = 0; i < n; ++i) {
                Trigger* t = order[i];
                t->physics_slot = static_cast<int>(i);
                ids[i] = t->contact_id_;
                SceneObject& o = t->object();
                o.shape_slot_ = o.shapes_ == 1 ? static_cast<std::int32_t>(i) : -1;
                one_shape_each &= o.shapes_ == 1;
                point_mover(i);
            }
        }
        if (scan_for_stale) {
            scan_for_stale = false;
            for (std::size_t i = 0; i < n; ++i)
                if (bodies[i].flags & (kStale | kMoved)) renew(i);
            places_stale = true;
        } else if (!stale_slots.empty()) {
            for (std::uint32_t i : stale_slots) places_stale |= renew(i);
            stale_slots.clear();
        }
        // The plan depends only on the layers' shapes (by_layer) and which layers meet.
        if (places_stale || live != places_live || max_reach != places_max_reach) {
            place_shapes(live, max_reach);
            plan_queries();
        } else if (meet != plan_meet) {
            plan_queries();
        }
        grids_built = gridded;
        if ((still_fits & circle_layers) | still_copied) {
            watch_still();
            // A layer whose every search reads its still grid needs no grid of its own.
            std::uint32_t needs_grid = 0;
            for (auto [q, g] : plan) needs_grid |= (still_ready(q, g) ? 0u : 1u) << g;
            grids_built &= ~(still_built & ~needs_grid);
        }
        // The centres of the shapes that go into a grid, and each grid's extent: cells grow with
        // their coordinate, so the extremes of the centres give the extreme cells.
        std::uint32_t spread = 0;
        for (int l = 0; l < kLayers; ++l) {
            if (!((grids_built >> l) & 1u)) continue;
            LayerGrid& g = grids[l];
            // A few shapes are read faster in one run than cell by cell, and a search then finds
            // them in slot order, as the pairs are sorted.
            g.single = by_layer[l].size() <= kFewShapes;
            if (g.single) {
                g.x0 = g.x1 = g.y0 = g.y1 = 0;
                continue;
            }
            g.first = spread;
            spread += static_cast<std::uint32_t>(by_layer[l].size());
        }
        grid_x.resize(spread), grid_y.resize(spread);
        for (int l = 0; l < kLayers; ++l) {
            if (!((grids_built >> l) & 1u) || grids[l].single) continue;
            LayerGrid& g = grids[l];
            const float per_side = g.per_side;
            float lox = HUGE_VALF, loy = HUGE_VALF, hix = -HUGE_VALF, hiy = -HUGE_VALF;
            const std::vector<std::uint32_t>& slots = by_layer[l];
            float* xs = grid_x.data() + g.first;
            float* ys = grid_y.data() + g.first;
            std::size_t k = 0;
#if defined(__SSE2__)
            // Four at a time (a centre is never NaN here; the extremes only pick cells, where -0
            // and +0 agree).
            __m128 vlox = _mm_set1_ps(HUGE_VALF), vloy = vlox, vhix = _mm_set1_ps(-HUGE_VALF), vhiy = vhix;
            for (; k + 4 <= slots.size(); k += 4) {
                const Body* b[4] = {&bodies[slots[k]], &bodies[slots[k + 1]], &bodies[slots[k + 2]], &bodies[slots[k + 3]]};
                const __m128 x = _mm_setr_ps(b[0]->center.x, b[1]->center.x, b[2]->center.x, b[3]->center.x);
                const __m128 y = _mm_setr_ps(b[0]->center.y, b[1]->center.y, b[2]->center.y, b[3]->center.y);
                vlox = _mm_min_ps(vlox, x), vhix = _mm_max_ps(vhix, x);
                vloy = _mm_min_ps(vloy, y), vhiy = _mm_max_ps(vhiy, y);
                _mm_storeu_ps(xs + k, x), _mm_storeu_ps(ys + k, y);
            }
            alignas(16) float e[4][4];
            _mm_store_ps(e[0], vlox), _mm_store_ps(e[1], vhix), _mm_store_ps(e[2], vloy), _mm_store_ps(e[3], vhiy);
            for (int j = 0; j < 4; ++j) {
                lox = std::min(lox, e[0][j]), hix = std::max(hix, e[1][j]);
                loy = std::min(loy, e[2][j]), hiy = std::max(hiy, e[3][j]);
            }
#endif
            for (; k < slots.size(); ++k) {
                const Body& b = bodies[slots[k]];
                const float x = b.center.x, y = b.center.y;
                xs[k] = x, ys[k] = y;
                lox = std::min(lox, x), hix = std::max(hix, x);
                loy = std::min(loy, y), hiy = std::max(hiy, y);
            }
            g.x0 = cell_of(lox, per_side), g.x1 = cell_of(hix, per_side);
            g.y0 = cell_of(loy, per_side), g.y1 = cell_of(hiy, per_side);
        }
        reach = widest;
    }

    // Layers of more than a few shapes searched by other layers (made with the plan): those of
    // circles may have a still grid.
    std::uint32_t still_fits = 0;
    std::uint32_t still_copied = 0;  // bit per layer with a copy
    std::uint32_t still_built = 0;   // bit per layer with a still grid (of those with a copy)
    std::vector<std::uint32_t> still_fill;

    // Which grid layers have a still grid this step (see StillGrid): those whose shapes are the
    // same as in the steps before.
    [[gnu::noinline]] void watch_still() {
        const std::uint32_t fits = still_fits & circle_layers;
        std::array<float, kLayers> q_reach{};  // the widest circle searching each layer
        for (auto [q, g] : plan)
            if (q != g) q_reach[g] = std::max(q_reach[g], widest[q]);
        for (std::uint32_t gone = still_copied & ~fits; gone; gone &= gone - 1) {
            StillGrid& s = still[std::countr_zero(gone)];
            s.copied = s.built = false;
            s.quiet = 0;
        }
        still_copied &= fits;
        for (std::uint32_t ls = fits; ls; ls &= ls - 1) {
            const int l = std::countr_zero(ls);
            StillGrid& s = still[l];
            if (s.copied && same_as_copy(l)) {
                // A layer that stood still long enough starts its next wait afresh.
                if (++s.quiet > 64) s.misses = 0;
                if (s.quiet >= kQuietSteps && (s.quiet == kQuietSteps || (s.built && s.q_reach < q_reach[l]))) build_still(l, q_reach[l]);
                continue;
            }
            if (s.copied) {
                // Moved: copied again only after a wait that doubles with each miss, so that a
                // layer that moves every step costs a compare now and then, not a copy a step.
                s.copied = s.built = false;
                s.quiet = 0;
                s.misses = std::min(s.misses + 1, 6u);
                s.wait = (1u << s.misses) - 1;
                still_copied &= ~(1u << l);
            }
            if (s.wait) {
                --s.wait;
                continue;
            }
            copy_layer(l);
            still_copied |= 1u << l;
        }
        still_built = 0;
        for (std::uint32_t ls = still_copied; ls; ls &= ls - 1) still_built |= (still[std::countr_zero(ls)].built ? 1u : 0u) << std::countr_zero(ls);
    }

    bool same_as_copy(int l) const {
        const StillGrid& s = still[l];
        const std::vector<std::uint32_t>& slots = by_layer[l];
        if (slots.size() != s.slot.size()) return false;
        static_assert(offsetof(Body, reach) == offsetof(Body, center) + 8 && offsetof(Body, obj) == offsetof(Body, center) + 12);
        static_assert(sizeof(StillGrid::Copy) == 16);
        for (std::size_t k = 0; k < slots.size(); ++k) {
            const std::uint32_t i = slots[k];
            // As bytes: unchanged means the very same numbers.
            if (i != s.slot[k] || std::memcmp(&bodies[i].center, &s.copy[k], 16) != 0) return false;
        }
        return true;
    }

    void copy_layer(int l) {
        StillGrid& s = still[l];
        const std::vector<std::uint32_t>& slots = by_layer[l];
        const std::size_t n = slots.size();
        s.slot.assign(slots.begin(), slots.end());
        s.copy.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const Body& b = bodies[slots[k]];
            s.copy[k] = {b.center, b.reach, b.obj};
        }
        s.copied = true;
        s.built = false;
        s.quiet = 0;
    }

    // Makes layer l's still grid from its copy, for searching circles up to q_reach wide. Each
    // circle goes into every cell that holds a point within its radius plus q_reach, widened by
    // a margin far above what the rounding of the cells and of the overlap test can take: a
    // search finds all of its pairs in its centre's cell, where cell_of (monotonic) puts it.
    // Not made (the usual grid serves) when the cells would be too many.
    void build_still(int l, float q_reach) {
        StillGrid& s = still[l];
        s.built = false;
        s.q_reach = q_reach;
        const std::size_t n = s.slot.size();
        auto reach_of = [&](std::size_t k) { return s.copy[k].reach + q_reach; };
        auto margin_of = [&](std::size_t k) { return 1.0e-3f * (reach_of(k) + std::fabs(s.copy[k].center.x) + std::fabs(s.copy[k].center.y)) + 1.0e-3f; };
        float widest_reach = 0.0f;
        for (std::size_t k = 0; k < n; ++k) widest_reach = std::max(widest_reach, reach_of(k));
        // Cells a quarter of the widest reach: a search reads about (5/4)^2 of the area a
        // search window of the usual grid would cover, in one run.
        const float side = widest_reach / 4.0f;
        if (!(side > 0.0f) || !std::isfinite(side)) return;
        const float per_side = 1.0f / side;
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (std::size_t k = 0; k < n; ++k) {
            const float far = reach_of(k) + margin_of(k);
            // Far from the clamp of cell_of, where cells no longer stand for squares.
            if (!(std::fabs(s.copy[k].center.x) + far < 1.0e8f * side && std::fabs(s.copy[k].center.y) + far < 1.0e8f * side)) return;
            x0 = std::min(x0, cell_of(s.copy[k].center.x - far, per_side)), x1 = std::max(x1, cell_of(s.copy[k].center.x + far, per_side));
            y0 = std::min(y0, cell_of(s.copy[k].center.y - far, per_side)), y1 = std::max(y1, cell_of(s.copy[k].center.y + far, per_side));
        }
        const std::int64_t w = std::int64_t(x1) - x0 + 1, h = std::int64_t(y1) - y0 + 1;
        if (n == 0 || w * h > std::max<std::int64_t>(4096, 64 * std::int64_t(n))) return;
        if (still_cells_room && std::size_t(w * h) > still_cells_room) return;
        s.per_side = per_side;
        s.x0 = x0, s.y0 = y0, s.w = static_cast<int>(w), s.h = static_cast<int>(h);
        s.start.assign(static_cast<std::size_t>(w * h) + 1, 0);
        // Circle k and the cells it goes into, in a counting pass and a filling one: in slot
        // order, so that each cell holds its circles in slot order.
        const double ps = per_side;
        auto each_cell = [&](std::size_t k, auto&& f) {
            const float far = reach_of(k) + margin_of(k);
            const double cx = s.copy[k].center.x, cy = s.copy[k].center.y, fard = far, m = margin_of(k);
            const int a0 = cell_of(s.copy[k].center.x - far, per_side), a1 = cell_of(s.copy[k].center.x + far, per_side);
            const int b0 = cell_of(s.copy[k].center.y - far, per_side), b1 = cell_of(s.copy[k].center.y + far, per_side);
            for (int b = b0; b <= b1; ++b) {
                const double lo_y = b / ps - m, hi_y = (b + 1) / ps + m;
                const double dy = std::max({0.0, lo_y - cy, cy - hi_y});
                for (int a = a0; a <= a1; ++a) {
                    const double lo_x = a / ps - m, hi_x = (a + 1) / ps + m;
                    const double dx = std::max({0.0, lo_x - cx, cx - hi_x});
                    if (dx * dx + dy * dy <= fard * fard) f(static_cast<std::size_t>((b - y0) * w + (a - x0)));
                }
            }
        };
        std::size_t total = 0;
        for (std::size_t k = 0; k < n; ++k) each_cell(k, [&](std::size_t c) { ++s.start[c + 1], ++total; });
        if (total > 256 * n + 4096 || (still_entries_room && total > still_entries_room)) return;
        for (std::size_t c = 1; c < s.start.size(); ++c) s.start[c] += s.start[c - 1];
        for (auto* v : {&s.ex, &s.ey, &s.er}) v->resize(total + 3);
        s.eobj.resize(total + 3), s.eslot.resize(total + 3);
        std::vector<std::uint32_t>& fill = still_fill;
        fill.assign(s.start.begin(), s.start.end() - 1);
        for (std::size_t k = 0; k < n; ++k)
            each_cell(k, [&](std::size_t c) {
                const std::uint32_t e = fill[c]++;
                s.ex[e] = s.copy[k].center.x, s.ey[e] = s.copy[k].center.y, s.er[e] = s.copy[k].reach, s.eobj[e] = s.copy[k].obj, s.eslot[e] = s.slot[k];
            });
        s.built = true;
    }

    // Which layer pairs to search, and from which side: walk the layer with fewer shapes, look
    // up the other. Only looked-up layers need a grid.
    std::vector<std::pair<int, int>> plan;
    std::uint32_t gridded = 0;  // bit per layer
    std::uint32_t grids_built = 0;  // of those, the ones whose grid this step makes (see refresh)

    std::array<std::uint8_t, kLayers> plan_meet{};  // `meet` as the plan was made

    void plan_queries() {
        plan_meet = meet;
        plan.clear();
        gridded = 0;
        still_fits = 0;
        // Layer pairs (la <= lb) in order, over the bits of the layers that have shapes.
        std::uint32_t filled = 0;
        std::array<std::uint32_t, kLayers> front{};
        for (int l = 0; l < kLayers; ++l)
            if (!by_layer[l].empty()) filled |= 1u << l, front[l] = by_layer[l].front();
        for (std::uint32_t as = filled; as; as &= as - 1) {
            const int la = std::countr_zero(as);
            for (std::uint32_t bs = meet[la] & filled & ~((1u << la) - 1u); bs; bs &= bs - 1) {
                const int lb = std::countr_zero(bs);
                auto q = by_layer[la].size() <= by_layer[lb].size() ? std::pair{la, lb} : std::pair{lb, la};
                plan.push_back(q);
                gridded |= 1u << q.second;
                if (q.first != q.second && by_layer[q.second].size() > kFewShapes) still_fits |= 1u << q.second;
            }
        }
        // By the layers' first slots, the lower one first: a group then gathers its pieces from
        // the searches in the order of the other layers' slots (see sort_found).
        // As one number: the first slots are below 2^32.
        auto key = [&](std::pair<int, int> e) {
            const std::uint32_t a = front[e.first], b = front[e.second];
            return std::uint64_t(std::min(a, b)) << 32 | std::max(a, b);
        };
        for (std::size_t k = 1; k < plan.size(); ++k) {
            const std::pair<int, int> e = plan[k];
            const std::uint64_t ek = key(e);
            std::size_t m = k;
            for (; m > 0 && ek < key(plan[m - 1]); --m) plan[m] = plan[m - 1];
            plan[m] = e;
        }
    }

    // The layers whose groups of pairs come out of the searches already sorted (bit per layer),
    // and whether that is every group: a layer's are when each search it is the lower side of gives
    // each group one ascending piece (the search's shapes all lie above the grid's, or one cell is
    // searched from below), those searches meet other layers lying one above the other, in that
    // order (the plan's), and no big shape adds pairs.
    [[gnu::always_inline]] std::pair<std::uint32_t, bool> layers_in_order() const {
        if (!big.empty()) return {0, false};
        std::uint32_t lowers = 0, mixed = 0;
        int last_lower = -1;
        std::uint32_t last_top = 0;
        for (auto [q, g] : plan) {
            const Side side = side_of(q, g);
            if (side == Side::Either) {
                mixed |= 1u << q | 1u << g;
                last_lower = -1;
                continue;
            }
            const int lower = side == Side::Lower ? q : g, other = side == Side::Lower ? g : q;
            lowers |= 1u << lower;
            if ((side == Side::Lower && !still_ready(q, g) && !few(q, g) && !rows_of_circles(q, g)) || (lower == last_lower && !(last_top < by_layer[other].front())))
                mixed |= 1u << lower;
            last_lower = lower, last_top = by_layer[other].back();
        }
        return {lowers & ~mixed, mixed == 0};
    }

    // Each grid shape goes into the cell of its centre: a counting sort into buckets.
    void build_grid() {
        std::size_t total = 0, hashed = 0;
        std::uint32_t dense_cells = 0;
        for (int l = 0; l < kLayers; ++l) {
            if (!((grids_built >> l) & 1u)) continue;
            LayerGrid& g = grids[l];
            std::int64_t area = (std::int64_t(g.x1) - g.x0 + 1) * (std::int64_t(g.y1) - g.y0 + 1);
            g.dense = g.single || area <= std::max<std::int64_t>(1024, 4 * std::int64_t(by_layer[l].size()));
            if (g.dense) {
                g.w = g.x1 - g.x0 + 1, g.h = g.y1 - g.y0 + 1;
                g.base = dense_cells;
                dense_cells += static_cast<std::uint32_t>(area);
            } else {
                hashed += by_layer[l].size();
            }
            total += by_layer[l].size();
        }
        std::uint32_t nb = 0;
        if (hashed) {
            nb = 64;
            while (nb < hashed * 2) nb <<= 1;
        }
        mask = nb ? nb - 1 : 0;
        hashed_base = dense_cells;
        std::uint32_t nbuckets = dense_cells + nb;
        bucket_start.assign(nbuckets + 1, 0);
        cell_body.resize(total), cell_tag.resize(total);
        // Not cleared: every entry is written below, and what the padding holds is masked off.
        for (auto* v : {&cell_x, &cell_y, &cell_r}) v->resize(total + 3);
        cell_obj.resize(total + 3);
        cell_cx.resize(total), cell_cy.resize(total);
        grid_bucket.resize(grid_x.size());
        if (hashed) grid_cx.resize(grid_x.size()), grid_cy.resize(grid_x.size());
        std::uint32_t* count = bucket_start.data();
        for (int l = 0; l < kLayers; ++l) {
            if (!((grids_built >> l) & 1u)) continue;
            const LayerGrid& g = grids[l];
            if (g.single) {
                count[g.base] = static_cast<std::uint32_t>(by_layer[l].size());
                continue;
            }
            // The grid's numbers in locals: the stores below could otherwise alias them.
            const int x0 = g.x0, y0 = g.y0, w = g.w;
            const float per_side = g.per_side;
            const std::uint32_t n = static_cast<std::uint32_t>(by_layer[l].size());
            const float* xs = grid_x.data() + g.first;
            const float* ys = grid_y.data() + g.first;
            std::uint32_t* bucket = grid_bucket.data() + g.first;
            if (g.dense) {
                std::uint32_t k = 0;
#if defined(__SSE2__)
                // The same cells as cell_of(), four at a time; the row times the width in two
                // halves (SSE2 multiplies two 32-bit lanes at once).
                const __m128 scale = _mm_set1_ps(per_side);
                const __m128i vx0 = _mm_set1_epi32(x0), vy0 = _mm_set1_epi32(y0), vw = _mm_set1_epi32(w);
                const __m128i vbase = _mm_set1_epi32(static_cast<int>(g.base));
                for (; k + 4 <= n; k += 4) {
                    const __m128i cx = _mm_sub_epi32(cells_of(_mm_loadu_ps(xs + k), scale), vx0);
                    const __m128i cy = _mm_sub_epi32(cells_of(_mm_loadu_ps(ys + k), scale), vy0);
                    const __m128i even = _mm_mul_epu32(cy, vw);
                    const __m128i odd = _mm_mul_epu32(_mm_srli_si128(cy, 4), vw);
                    const __m128i rows = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(bucket + k), _mm_add_epi32(vbase, _mm_add_epi32(rows, cx)));
                    ++count[bucket[k]], ++count[bucket[k + 1]], ++count[bucket[k + 2]], ++count[bucket[k + 3]];
                }
#endif
                for (; k < n; ++k) {
                    bucket[k] = g.base + std::uint32_t((cell_of(ys[k], per_side) - y0) * w + (cell_of(xs[k], per_side) - x0));
                    ++count[bucket[k]];
                }
            } else {
                int* cxs = grid_cx.data() + g.first;
                int* cys = grid_cy.data() + g.first;
                const std::uint32_t hbase = hashed_base, hmask = mask;
                for (std::uint32_t k = 0; k < n; ++k) {
                    cxs[k] = cell_of(xs[k], per_side), cys[k] = cell_of(ys[k], per_side);
                    bucket[k] = hbase + (cell_hash(cxs[k], cys[k], l) & hmask);
                    ++count[bucket[k]];
                }
            }
        }
        std::uint32_t acc = 0;
        for (std::uint32_t h = 0; h < nbuckets; ++h) {
            acc += bucket_start[h];
            bucket_start[h] = acc;  // end of bucket h for now; the fill below walks it back to its start
        }
        bucket_start[nbuckets] = acc;
        std::uint32_t* bodies_of = cell_body.data();
        std::uint32_t* tags = cell_tag.data();
        std::uint32_t* objs = cell_obj.data();
        float* xs = cell_x.data();
        float* ys = cell_y.data();
        float* rs = cell_r.data();
        int* cxs = cell_cx.data();
        int* cys = cell_cy.data();
        std::uint32_t* fill = bucket_start.data();
        // The grids some search reads entry by entry (tags and objects too): the others are read
        // only by searches of circles of other layers through pairs_meeting, which reads an
        // entry's object only while some object has several shapes.
        std::uint32_t tagged = 0;
        for (auto [q, gl] : plan)
            if (!(q != gl && ((circle_layers >> gl) & 1u) && grids[gl].dense)) tagged |= 1u << gl;
        for (int l = 0; l < kLayers; ++l) {
            if (!((grids_built >> l) & 1u)) continue;
            const LayerGrid& g = grids[l];
            const auto layer = static_cast<std::uint32_t>(l);
            const std::vector<std::uint32_t>& slots = by_layer[l];
            const bool with_tags = (tagged >> l) & 1u;
            const bool with_objs = with_tags || !one_shape_each;
            auto fill_with = [&](auto tags_too, auto objs_too) {
                auto put = [&](std::uint32_t k, std::uint32_t i) {
                    const Body& b = bodies[i];
                    bodies_of[k] = i;
                    if constexpr (decltype(tags_too)::value) tags[k] = layer | (b.circle ? kPlainCircle : 0u);
                    if constexpr (decltype(objs_too)::value) objs[k] = b.obj;
                    xs[k] = b.center.x, ys[k] = b.center.y, rs[k] = b.reach;
                };
                if (g.single) {
                    // One bucket, in slot order.
                    const std::uint32_t first = fill[g.base] -= static_cast<std::uint32_t>(slots.size());
                    for (std::size_t s = 0; s < slots.size(); ++s) put(first + static_cast<std::uint32_t>(s), slots[s]);
                    return;
                }
                // Backwards, so that a bucket holds its shapes in slot order: the pairs a search
                // finds in a cell then need no sorting among themselves.
                const std::uint32_t* bucket = grid_bucket.data() + g.first;
                for (std::size_t s = slots.size(); s-- > 0;) put(--fill[bucket[s]], slots[s]);
            };
            if (g.dense) {
                if (with_tags)
                    fill_with(std::true_type{}, std::true_type{});
                else if (with_objs)
                    fill_with(std::false_type{}, std::true_type{});
                else
                    fill_with(std::false_type{}, std::false_type{});
            } else {
                auto put = [&](std::uint32_t k, std::uint32_t i) {
                    const Body& b = bodies[i];
                    bodies_of[k] = i, tags[k] = layer | (b.circle ? kPlainCircle : 0u), objs[k] = b.obj;
                    xs[k] = b.center.x, ys[k] = b.center.y, rs[k] = b.reach;
                };
                const std::uint32_t* bucket = grid_bucket.data() + g.first;
                // Only a hashed layer's search reads the cells again (its buckets mix cells).
                const int* gcx = grid_cx.data() + g.first;
                const int* gcy = grid_cy.data() + g.first;
                for (std::size_t s = slots.size(); s-- > 0;) {
                    const std::uint32_t k = --fill[bucket[s]];
                    put(k, slots[s]);
                    cxs[k] = gcx[s], cys[k] = gcy[s];
                }
            }
        }
    }

    // The placed shape of slot i, as refresh found it.
    PlacedShape shape_of(std::uint32_t i) const {
        const Body& b = bodies[i];
        if (!b.circle) return boxes[i];
        PlacedShape s;
        s.kind = PlacedShape::Kind::Circle;
        s.center = b.center;
        s.radius = b.reach;
        return s;
    }

    void exact(std::uint32_t i, std::uint32_t j) {
        const Body& a = bodies[i];
        const Body& b = bodies[j];
        if (a.obj == b.obj) return;
        if (a.circle && b.circle) {
            // The common case, without the call; the same strict test as shapes_overlap.
            Vec2 d = b.center - a.center;
            float r = a.reach + b.reach;
            if (!(d.x * d.x + d.y * d.y < r * r)) return;
        } else if (!shapes_overlap(shape_of(i), shape_of(j))) {
            return;
        }
        if (nfound == found.size()) found.resize(std::max<std::size_t>(64, 2 * found.size()));
        const Found f = i < j ? Found{i, j} : Found{j, i};
        found[nfound++] = f;
        ++group_start[f.lo + 1];
    }

#if defined(__SSE2__)
    // Lane j all ones when entry k + j's bounding circle overlaps the circle (vx, vy, vr): the
    // test of every four-wide filter, with the sums of the one-by-one test.
    [[gnu::always_inline]] static __m128 circles_overlap(const float* xs, const float* ys, const float* rs, std::uint32_t k,
                                                         __m128 vx, __m128 vy, __m128 vr) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + k), vx);
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + k), vy);
        const __m128 rr = _mm_add_ps(vr, _mm_loadu_ps(rs + k));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        return _mm_cmplt_ps(d2, _mm_mul_ps(rr, rr));
    }
#endif

    // Appends to cand, from nc on, the entries k in [k0, k1) whose bounding circle overlaps the
    // circle (qx, qy, qr): the same sums as the one-by-one test, four at a time where it can.
    std::size_t circles_meeting(std::uint32_t k0, std::uint32_t k1, float qx, float qy, float qr, std::uint32_t* cand,
                                std::size_t nc) const {
        const float* xs = cell_x.data();
        const float* ys = cell_y.data();
        const float* rs = cell_r.data();
#if defined(__SSE2__)
        const __m128 vx = _mm_set1_ps(qx), vy = _mm_set1_ps(qy), vr = _mm_set1_ps(qr);
        auto hits_at = [&](std::uint32_t k) {
            return static_cast<unsigned>(_mm_movemask_ps(circles_overlap(xs, ys, rs, k, vx, vy, vr)));
        };
        // Whole blocks of four, then the last part block masked: no test per block.
        std::uint32_t k = k0;
        for (; k + 4 <= k1; k += 4)
            for (unsigned hits = hits_at(k); hits; hits &= hits - 1) cand[nc++] = k + static_cast<std::uint32_t>(std::countr_zero(hits));
        if (k < k1)
            for (unsigned hits = hits_at(k) & ((1u << (k1 - k)) - 1u); hits; hits &= hits - 1)
                cand[nc++] = k + static_cast<std::uint32_t>(std::countr_zero(hits));
#else
        for (std::uint32_t k = k0; k < k1; ++k) {
            float dx = xs[k] - qx, dy = ys[k] - qy, rr = qr + rs[k];
            cand[nc] = k;
            nc += dx * dx + dy * dy < rr * rr;
        }
#endif
        return nc;
    }

    // The pairs of the plain circle (qx, qy, qr) of slot qi with the entries k in [k0, k1), all
    // circles, that it overlaps and that are not on its own object qobj: written to `to` from n
    // on, by the same test as circles_meeting.
    // The grid's entry arrays, taken once per search: the pairs written in between could otherwise
    // alias the vectors' pointers, which would be read again for every row of cells.
    struct Entries {
        const float *x, *y, *r;
        const std::uint32_t *obj, *slot;
    };

    // Where a search's shape falls among its pairs, when its layer's slots all lie below or all
    // above the searched grid's: then the order within each pair is known without a test.
    enum class Side { Either, Lower, Higher };
    template <Side S>
    using SideIs = std::integral_constant<Side, S>;

    Side side_of(int ql, int gl) const {
        const std::vector<std::uint32_t>& a = by_layer[ql];
        const std::vector<std::uint32_t>& b = by_layer[gl];
        if (a.back() < b.front()) return Side::Lower;
        if (b.back() < a.front()) return Side::Higher;
        return Side::Either;
    }

    // With S == Lower the caller counts the pairs of its shape qi (all in group qi).
    // Without Own, no entry can be on the search's object (one shape an object).
    template <Side S, bool Own>
    [[gnu::always_inline]] static std::size_t pairs_meeting(const Entries& e, std::uint32_t k0, std::uint32_t k1, float qx, float qy, float qr,
                                     std::uint32_t qi, std::uint32_t qobj, Found* to, std::size_t n, std::uint32_t* count) {
        const float* xs = e.x;
        const float* ys = e.y;
        const float* rs = e.r;
        const std::uint32_t* objs = e.obj;
        const std::uint32_t* slot = e.slot;
#if defined(__SSE2__)
        const __m128 vx = _mm_set1_ps(qx), vy = _mm_set1_ps(qy), vr = _mm_set1_ps(qr);
        const __m128i vobj = _mm_set1_epi32(static_cast<int>(qobj));
        auto hits_at = [&](std::uint32_t k) {
            const __m128 meet = circles_overlap(xs, ys, rs, k, vx, vy, vr);
            if constexpr (!Own) return static_cast<unsigned>(_mm_movemask_ps(meet));
            const __m128i own = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(objs + k)), vobj);
            return static_cast<unsigned>(_mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(own), meet)));
        };
        auto take = [&](std::uint32_t k, unsigned hits) {
            for (; hits; hits &= hits - 1) {
                const std::uint32_t j = slot[k + static_cast<std::uint32_t>(std::countr_zero(hits))];
                if constexpr (S == Side::Lower) {
                    to[n++] = Found{qi, j};
                } else if constexpr (S == Side::Higher) {
                    to[n++] = Found{j, qi};
                    ++count[j + 1];
                } else {
                    const Found f = qi < j ? Found{qi, j} : Found{j, qi};
                    to[n++] = f;
                    ++count[f.lo + 1];
                }
            }
        };
        // As in circles_meeting: whole blocks, then the part block masked.
        std::uint32_t k = k0;
        for (; k + 4 <= k1; k += 4) take(k, hits_at(k));
        if (k < k1) take(k, hits_at(k) & ((1u << (k1 - k)) - 1u));
#else
        for (std::uint32_t k = k0; k < k1; ++k) {
            float dx = xs[k] - qx, dy = ys[k] - qy, rr = qr + rs[k];
            const std::uint32_t j = slot[k];
            const Found f = qi < j ? Found{qi, j} : Found{j, qi};
            const bool hit = (dx * dx + dy * dy < rr * rr) & (!Own || objs[k] != qobj);
            to[n] = f;
            n += hit;
            if constexpr (S != Side::Lower) count[f.lo + 1] += hit;
        }
#endif
        return n;
    }

    // Runs one search of slot i's shape as f(side, own) with both known at compile time, and
    // counts its pairs when it is the lower side of all of them (see pairs_meeting).
    template <class F>
    [[gnu::always_inline]] std::size_t search_as(Side side, bool own, std::uint32_t i, F&& f) {
        auto with = [&](auto o) -> std::size_t {
            if (side == Side::Lower) {
                const std::size_t n = f(SideIs<Side::Lower>{}, o);
                group_start[i + 1] += static_cast<std::uint32_t>(n - nfound);
                return n;
            }
            return side == Side::Higher ? f(SideIs<Side::Higher>{}, o) : f(SideIs<Side::Either>{}, o);
        };
        return own ? with(std::true_type{}) : with(std::false_type{});
    }

    // Pairs of one lower side by the higher: by insertion, as they mostly come in order, unless
    // there are many (homing shots crowd one monster).
    static void sort_by_higher(Found* begin, Found* end) {
        if (end - begin > 16) return std::sort(begin, end, [](Found x, Found y) { return x.hi < y.hi; });
        for (Found* k = begin + 1; k < end; ++k) {
            const Found x = *k;
            if (k[-1].hi < x.hi) continue;
            Found* m = k;
            do {
                *m = m[-1];
                --m;
            } while (m > begin && m[-1].hi > x.hi);
            *m = x;
        }
    }

    // Layer ql's search of layer gl goes circle by circle through the rows of gl's dense grid
    // (query_in), which sorts each shape's pairs when it is their lower side.
    bool rows_of_circles(int ql, int gl) const {
        return ql != gl && ((circle_layers >> ql) & (circle_layers >> gl) & 1u) && grids[gl].dense;
    }

    // Layer ql's search of layer gl reads gl's few circles whole (query_few).
    bool few(int ql, int gl) const { return grids[gl].single && ql != gl && ((circle_layers >> gl) & 1u); }

    // Layer ql's search of layer gl reads gl's still grid (query_still): ql's shapes are all
    // circles, none wider than the grid was made for.
    bool still_ready(int ql, int gl) const {
        return ((still_built >> gl) & 1u) && ql != gl && ((circle_layers >> ql) & 1u) && widest[ql] <= still[gl].q_reach;
    }

    // Circles of layer ql against layer gl's still grid: each reads the one cell of its centre,
    // in slot order (see StillGrid).
    void query_still(int ql, int gl) {
        const StillGrid& sg = still[gl];
        const Entries entries_of{sg.ex.data(), sg.ey.data(), sg.er.data(), sg.eobj.data(), sg.eslot.data()};
        std::uint32_t* counts = group_start.data();
        const Side side = side_of(ql, gl);
        const bool own = !one_shape_each;
        const float per_side = sg.per_side;
        const int x0 = sg.x0, y0 = sg.y0, w = sg.w, h = sg.h;
        // Room for a pair with each of the layer's shapes, and one more that the filter writes.
        const std::size_t most = sg.slot.size() + 1;
        for (std::uint32_t i : by_layer[ql]) {
            const Body& q = bodies[i];
            const int cx = cell_of(q.center.x, per_side) - x0, cy = cell_of(q.center.y, per_side) - y0;
            if (static_cast<unsigned>(cx) >= static_cast<unsigned>(w) || static_cast<unsigned>(cy) >= static_cast<unsigned>(h)) continue;
            const std::uint32_t* cell = sg.start.data() + (cy * w + cx);
            if (found.size() < nfound + most) found.resize(std::max<std::size_t>(64, 2 * (nfound + most)));
            Found* to = found.data();
            nfound = search_as(side, own, i, [&](auto s, auto o) {
                return pairs_meeting<decltype(s)::value, decltype(o)::value>(entries_of, cell[0], cell[1], q.center.x, q.center.y, q.reach, i,
                                                                             q.obj, to, nfound, counts);
            });
        }
    }

    // Shapes of layer ql against the grid shapes of layer gl whose bounding circles overlap: pairs
    // of circles are decided right there, the others get the exact test.
    void query(int ql, int gl) {
        const LayerGrid& g = grids[gl];
        if (still_ready(ql, gl))
            query_still(ql, gl);
        else if (few(ql, gl))
            query_few(ql, gl);
        else if (g.dense)
            query_in<true>(ql, gl);
        else
            query_in<false>(ql, gl);
    }

    // Shapes of layer ql against the few circles of layer gl (another layer), all in one cell: no
    // window to work out, every search reads the cell whole.
    void query_few(int ql, int gl) {
        const std::uint32_t base = grids[gl].base;
        const std::uint32_t k0 = bucket_start[base], k1 = bucket_start[base + 1];
        const std::size_t entries = cell_body.size();
        if (candidates.size() < entries + 1) candidates.resize(entries + 1);
        const Entries entries_of{cell_x.data(), cell_y.data(), cell_r.data(), cell_obj.data(), cell_body.data()};
        std::uint32_t* counts = group_start.data();
        const Side side = side_of(ql, gl);
        const bool own = !one_shape_each;
        if (side == Side::Lower) return query_few_lower(ql, k0, k1, own);
        // Room for a pair of every shape with every entry (at most kFewShapes), and one more that
        // the branch-free filter writes: checked once, not once a search (exact() checks its own).
        const std::size_t room = nfound + by_layer[ql].size() * (k1 - k0) + 1;
        if (found.size() < room) found.resize(std::max<std::size_t>(64, 2 * room));
        for (std::uint32_t i : by_layer[ql]) {
            const Body& q = bodies[i];
            if (q.circle) {
                nfound = search_as(side, own, i, [&](auto s, auto o) {
                    return pairs_meeting<decltype(s)::value, decltype(o)::value>(entries_of, k0, k1, q.center.x, q.center.y, q.reach, i,
                                                                                 q.obj, found.data(), nfound, counts);
                });
                continue;
            }
            std::uint32_t* cand = candidates.data();
            const std::size_t nc = circles_meeting(k0, k1, q.center.x, q.center.y, q.reach, cand, 0);
            for (std::size_t c = 0; c < nc; ++c) exact(i, cell_body[cand[c]]);
        }
    }

    // query_few() when every shape of layer ql lies below every entry: each circle's pairs go to
    // run_pairs as one run, in slot order (the cell's order); other shapes take the usual way.
    void query_few_lower(int ql, std::uint32_t k0, std::uint32_t k1, bool own) {
        const std::size_t entries = k1 - k0;
        const Entries entries_of{cell_x.data(), cell_y.data(), cell_r.data(), cell_obj.data(), cell_body.data()};
        std::uint32_t* counts = group_start.data();
        // Room for a pair of every shape with every entry, and one more that the branch-free filter
        // writes (at most kFewShapes entries): checked once, not once a search.
        const std::size_t room = nrun_pairs + by_layer[ql].size() * entries + 1;
        if (run_pairs.size() < room) run_pairs.resize(std::max<std::size_t>(64, 2 * room));
        for (std::uint32_t i : by_layer[ql]) {
            const Body& q = bodies[i];
            if (!q.circle) {
                if (found.size() < nfound + entries + 1) found.resize(std::max<std::size_t>(64, 2 * (nfound + entries + 1)));
                const std::size_t nc = circles_meeting(k0, k1, q.center.x, q.center.y, q.reach, candidates.data(), 0);
                for (std::size_t c = 0; c < nc; ++c) exact(i, cell_body[candidates[c]]);
                continue;
            }
            const std::size_t from = nrun_pairs;
            const std::size_t n = own ? pairs_meeting<Side::Lower, true>(entries_of, k0, k1, q.center.x, q.center.y, q.reach, i, q.obj,
                                                                         run_pairs.data(), from, counts)
                                      : pairs_meeting<Side::Lower, false>(entries_of, k0, k1, q.center.x, q.center.y, q.reach, i, q.obj,
                                                                          run_pairs.data(), from, counts);
            if (n == from) continue;
            nrun_pairs = n;
            counts[i + 1] += static_cast<std::uint32_t>(n - from);
            runs.push_back({i, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(n - from)});
        }
    }

    template <bool Dense>
    void query_in(int ql, int gl) {
        const LayerGrid& g = grids[gl];
        bool same = ql == gl;
        auto layer = static_cast<std::uint32_t>(gl);
        // Room for every entry plus the one slot the branch-free filter writes past the end.
        const std::size_t entries = cell_body.size();
        if (candidates.size() < entries + 1) candidates.resize(entries + 1);
        std::uint32_t* cand = candidates.data();
        // Circles against a grid of circles of another layer: each search writes its pairs at once.
        const bool circles = Dense && !same && ((circle_layers >> gl) & 1u);
        const Side side = circles ? side_of(ql, gl) : Side::Either;
        const bool own = !one_shape_each;
        const Entries entries_of{cell_x.data(), cell_y.data(), cell_r.data(), cell_obj.data(), cell_body.data()};
        const std::uint32_t* starts = bucket_start.data();
        std::uint32_t* counts = group_start.data();
        const std::uint32_t base = g.base;
        const int gx0 = g.x0, gy0 = g.y0, gw = g.w;
        for (std::uint32_t i : by_layer[ql]) {
            const Body& q = bodies[i];
            float qx = q.center.x, qy = q.center.y, qr = q.reach;
            bool q_circle = q.circle;
            float span = qr + reach[gl];
#if defined(__SSE2__)
            alignas(16) std::int32_t window[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(window),
                            cells_of(_mm_setr_ps(qx - span, qx + span, qy - span, qy + span), _mm_set1_ps(g.per_side)));
            int x0 = window[0], x1 = window[1], y0 = window[2], y1 = window[3];
#else
            int x0 = cell_of(qx - span, g.per_side), x1 = cell_of(qx + span, g.per_side);
            int y0 = cell_of(qy - span, g.per_side), y1 = cell_of(qy + span, g.per_side);
#endif
            if constexpr (Dense) {
                x0 = std::max(x0, g.x0), x1 = std::min(x1, g.x0 + g.w - 1);
                y0 = std::max(y0, g.y0), y1 = std::min(y1, g.y0 + g.h - 1);
                if (g.single) x0 = x1 = y0 = y1 = 0;
            }
            if (circles && q_circle) {
                // Room for a pair with every entry, and one more that the branch-free filter writes.
                if (found.size() < nfound + entries + 1) found.resize(std::max<std::size_t>(64, 2 * (nfound + entries + 1)));
                Found* to = found.data();
                const std::uint32_t qobj = q.obj;
                nfound = search_as(side, own, i, [&](auto s, auto o) {
                    std::size_t n = nfound;
                    for (int cy = y0; cy <= y1 && x0 <= x1; ++cy) {
                        const std::uint32_t h = base + std::uint32_t((cy - gy0) * gw + (x0 - gx0));
                        n = pairs_meeting<decltype(s)::value, decltype(o)::value>(entries_of, starts[h], starts[h + std::uint32_t(x1 - x0) + 1],
                                                                                  qx, qy, qr, i, qobj, to, n, counts);
                    }
                    // From below, the shape's pairs are its whole group: sorted here, while they
                    // are few and at hand (see layers_in_order).
                    if constexpr (decltype(s)::value == Side::Lower) sort_by_higher(to + nfound, to + n);
                    return n;
                });
                continue;
            }
            // First the bounding circles alone, over every entry of the cells: most fail, and a
            // filter without branches beats guessing which. Then the few that pass.
            std::size_t nc = 0;
            if constexpr (Dense) {
                // A row of cells of a dense grid is one run of entries.
                for (int cy = y0; cy <= y1 && x0 <= x1; ++cy) {
                    const std::uint32_t h = g.base + std::uint32_t((cy - g.y0) * g.w + (x0 - g.x0));
                    nc = circles_meeting(bucket_start[h], bucket_start[h + std::uint32_t(x1 - x0) + 1], qx, qy, qr, cand, nc);
                }
            } else {
                for (int cy = y0; cy <= y1; ++cy)
                    for (int cx = x0; cx <= x1; ++cx) {
                        std::uint32_t h = hashed_base + (cell_hash(cx, cy, gl) & mask);
                        for (std::uint32_t k = bucket_start[h], end = bucket_start[h + 1]; k < end; ++k) {
                            float dx = cell_x[k] - qx, dy = cell_y[k] - qy, rr = qr + cell_r[k];
                            // A hashed bucket holds other cells and layers too (and may be met
                            // again as another cell of the same search).
                            bool hit = (dx * dx + dy * dy < rr * rr) & (cell_cx[k] == cx) & (cell_cy[k] == cy) &
                                       ((cell_tag[k] & 0xFF) == layer);
                            cand[nc] = k;
                            nc += hit;
                        }
                    }
            }
            if (found.size() < nfound + nc) found.resize(std::max<std::size_t>(64, 2 * (nfound + nc)));
            if (!same && q_circle) {
                // The common case: a circle against other layers' shapes, mostly circles, whose
                // pair is written at once and kept unless both are on one object.
                Found* to = found.data();
                const std::uint32_t qobj = q.obj;
                for (std::size_t c = 0; c < nc; ++c) {
                    const std::uint32_t k = cand[c], j = cell_body[k];
                    if (!(cell_tag[k] & kPlainCircle)) {
                        exact(i, j);
                        to = found.data();
                        continue;
                    }
                    const Found f = i < j ? Found{i, j} : Found{j, i};
                    const bool other = cell_obj[k] != qobj;
                    to[nfound] = f;
                    nfound += other;
                    group_start[f.lo + 1] += other;
                }
                continue;
            }
            for (std::size_t c = 0; c < nc; ++c) {
                const std::uint32_t k = cand[c], j = cell_body[k];
                if (same && j <= i) continue;
                if (q_circle && (cell_tag[k] & kPlainCircle)) {
                    if (cell_obj[k] != q.obj) {
                        found[nfound++] = {std::min(i, j), std::max(i, j)};
                        ++group_start[std::min(i, j) + 1];
                    }
                } else {
                    exact(i, j);
                }
            }
        }
    }

    // This step's pairs, sorted by (lower, higher) index, which is contact-id order.
    void find_pairs() {
        nfound = 0;
        nrun_pairs = 0;
        runs.clear();
        refresh();
        build_grid();
        if (group_start.size() < bodies.size() + 1) group_start.resize(bodies.size() + 1, 0);
        for (std::size_t p = 0; p < plan.size(); ++p) {
            query(plan[p].first, plan[p].second);
            pieces[p] = {static_cast<std::uint32_t>(nfound), static_cast<std::uint32_t>(runs.size())};
        }
        for (int l = 0; l < kLayers; ++l) grids[l].next_side = reach[l];
        // A grid searched by wide shapes gets cells as wide as the search, so that a small cell
        // floor does not make each such search visit many cells.
        for (auto [q, g] : plan) grids[g].next_side = std::max(grids[g].next_side, reach[g] + reach[q]);
        for (std::uint32_t g : big) {
            int gl = bodies[g].layer;
            const Aabb bounds = shape_bounds(shape_of(g));
            for (std::uint32_t j = 0; j < bodies.size(); ++j) {
                const Body& o = bodies[j];
                if (o.place == Place::Skip || j == g || (o.place == Place::Big && j < g)) continue;
                if (layers_meet(gl, o.layer) && boxes_touch(bounds, shape_bounds(shape_of(j)))) exact(g, j);
            }
        }
        sort_found();
    }

    // A counting sort by the lower index, then each group by the higher one (the pairs are
    // distinct, so the order is the one (lower, higher) order): linear in the pairs, with an
    // n log n sort for a group too big to sort by insertion (homing shots crowd one monster).
    // The groups were counted as the pairs were written; only the run of lower indices the
    // searches can give is summed and cleared: a pair of layers a and b has its lower index
    // between the smaller of their first slots and the smaller of their last ones.
    void sort_found() {
        const std::size_t n = bodies.size();
        sorted.resize(nfound + nrun_pairs);
        if (sorted.empty()) return;
        std::uint32_t lo_min = UINT32_MAX, lo_max = 0;
        if (!big.empty()) {
            lo_min = 0, lo_max = static_cast<std::uint32_t>(n - 1);
        } else {
            for (auto [q, g] : plan) {
                const std::vector<std::uint32_t>& a = by_layer[q];
                const std::vector<std::uint32_t>& b = by_layer[g];
                lo_min = std::min(lo_min, std::min(a.front(), b.front()));
                lo_max = std::max(lo_max, std::min(a.back(), b.back()));
            }
        }
        std::uint32_t* start = group_start.data();
        const Found* f = found.data();
        // Not a structured binding: the lambda below takes it, which some compilers refuse.
        const std::pair<std::uint32_t, bool> order_of = layers_in_order();
        const std::uint32_t in_order_layers = order_of.first;
        const bool in_order = order_of.second;
        for (std::uint32_t i = lo_min + 1; i <= lo_max + 1; ++i) start[i] += start[i - 1];
        Found* to = sorted.data();
        // Search by search, in the plan's order: each run whole, the other pairs one by one.
        const Found* from = run_pairs.data();
        std::size_t k = 0, r = 0;
        auto scatter = [&](std::size_t k_end, std::size_t r_end) {
            for (; r < r_end; ++r) {
                const Run& run = runs[r];
                std::copy_n(from + run.begin, run.n, to + start[run.lo]);
                start[run.lo] += run.n;
            }
            for (; k < k_end; ++k) to[start[f[k].lo]++] = f[k];
        };
        for (std::size_t p = 0; p < plan.size(); ++p) scatter(pieces[p].found_end, pieces[p].runs_end);
        scatter(nfound, runs.size());  // the big shapes' pairs
        // start[lo] is now the end of group lo, which begins where group lo - 1 ends.
        if (in_order) {
            std::fill(start + lo_min, start + lo_max + 2, 0u);
            return;
        }
        // Only groups of two pairs or more need a look (and then their shape has a layer).
        auto sort_groups = [&](auto check_layers) {
            std::uint32_t begin = 0;
            for (std::uint32_t lo = lo_min; lo <= lo_max; ++lo) {
                const std::uint32_t end = start[lo];
                start[lo] = 0;
                if (end - begin < 2 || (check_layers && ((in_order_layers >> bodies[lo].layer) & 1u))) {
                } else if (end - begin > 16) {
                    std::sort(to + begin, to + end, [](Found x, Found y) { return x.hi < y.hi; });
                } else {
                    for (std::uint32_t k = begin + 1; k < end; ++k) {
                        const Found x = to[k];
                        if (to[k - 1].hi < x.hi) continue;
                        std::uint32_t m = k;
                        do {
                            to[m] = to[m - 1];
                            --m;
                        } while (m > begin && to[m - 1].hi > x.hi);
                        to[m] = x;
                    }
                }
                begin = end;
            }
        };
        if (in_order_layers)
            sort_groups(std::true_type{});
        else
            sort_groups(std::false_type{});
        start[lo_max + 1] = 0;
    }

    // Previous contacts against this step's pairs: gone ones become exits, new ones are fresh.
    // Contact k is this step's pair sorted[k], so the list is written whole into the other
    // buffer, one record a pair in place.
    std::vector<std::uint32_t> fresh;  // where in `contacts` the pairs that began this step are

    // A contact already over owes nothing (see Contact::over).
    void end_contact(const Contact& c) {
        if (!c.over()) exits.push_back({c.a, c.b, c.ea, c.eb, 3, false});
    }

    // A pair that began this step, as contact k.
    [[gnu::noinline]] void begin_contact(std::size_t k, std::uint64_t key, Found f) {
        Trigger* a = order[f.lo];
        Trigger* b = order[f.hi];
        fresh.push_back(static_cast<std::uint32_t>(k));
        next_contacts[k] = {key, a, b, a->epoch, b->epoch};
    }

    // Ends the previous contacts from `in` on whose keys come before `key`; returns the first
    // one left.
    [[gnu::noinline]] const Contact* end_contacts_before(const Contact* in, const Contact* in_end, std::uint64_t key) {
        for (; in != in_end && in->key < key; ++in) end_contact(*in);
        return in;
    }

    void diff() {
        fresh.clear();
        const std::size_t m = sorted.size();
        next_contacts.resize(m);
        Contact* const out = next_contacts.data();
        const Contact* in = contacts.data();
        const Contact* const in_end = in + contacts.size();
        const Found* const pair = sorted.data();
        const std::uint32_t* const id = ids.data();
        // Most pairs go on: the previous contact is copied, a run at a time as far as both lists
        // reach (one bound to test a pair). The others are handled out of line.
        for (std::size_t k = 0; k < m;) {
            const std::size_t n = std::min(m - k, static_cast<std::size_t>(in_end - in));
            const Found* f = pair + k;
            const Found* const run_end = f + n;
            Contact* o = out + k;
            // Two at a time while both go on (half the loop's upkeep), then the rest one by one.
            for (const Found* const pairs_end = f + (n & ~std::size_t(1));
                 f != pairs_end && in[0].key == pair_key(id[f[0].lo], id[f[0].hi]) && in[1].key == pair_key(id[f[1].lo], id[f[1].hi]);
                 f += 2, o += 2, in += 2) {
                o[0] = in[0];
                o[1] = in[1];
            }
            for (; f != run_end && in->key == pair_key(id[f->lo], id[f->hi]); ++f, ++o) *o = *in++;
            k = static_cast<std::size_t>(f - pair);
            if (k == m) break;
            const std::uint64_t key = pair_key(id[f->lo], id[f->hi]);
            if (in != in_end && in->key < key) {
                in = end_contacts_before(in, in_end, key);
                if (in != in_end && in->key == key) {
                    out[k++] = *in++;
                    continue;
                }
            }
            begin_contact(k++, key, *f);
        }
        for (; in != in_end; ++in) end_contact(*in);
        contacts.swap(next_contacts);
    }

    // Calls every component of the receiver's object while the receiver stays in the world and
    // `alive()` holds (the event was not dropped meanwhile).
    // The list is read again each time: a callback may add components.
    // Components that do not override the event's callback are passed over: their call would do
    // nothing, and no callback runs that could change what the checks see.
    static std::uint8_t call_bit(Kind kind) {
        return kind == Kind::Enter ? trigger_call::enter : kind == Kind::Stay ? trigger_call::stay : trigger_call::exit;
    }

    // Walks the receiver's components from index `k` on (see above).
    template <class Alive>
    void tell(Trigger* r, const std::uint32_t& er, Kind kind, Trigger* other, const Alive& alive, std::size_t k = 0) {
        const std::uint8_t bit = call_bit(kind);
        for (;; ++k) {
            // Checked again after each callback, the only thing that can change what they see.
            // `alive` first: a dropped event may hold a trigger that is being freed. While no
            // trigger left the world since the step's purge, every receiver's registration holds.
            if (!alive() || (removals != removals_purged && r->epoch != er)) return;
            SceneObject& o = r->object();
            if (!(o.trigger_calls() & bit) || !o.active_in_hierarchy()) return;
            // Parts that do not hear the event are passed over: no callback runs in between.
            const auto& parts = o.components();
            for (;; ++k) {
                if (k >= parts.size()) return;
                const Component* c = parts[k].get();
                if (c->awoken() && (c->trigger_calls() & bit) && (kind != Kind::Stay || hears_stay(*c, *other))) break;
            }
            Component* c = parts[k].get();
            switch (kind) {
                case Kind::Enter: c->on_trigger_enter(*other); break;
                case Kind::Stay: c->on_trigger_stay(*other); break;
                case Kind::Exit: c->on_trigger_exit(*other); break;
            }
        }
    }

    // Who hears the enters and stays of a slot, read from its object's component list once and
    // kept while the list stays as it was (`listeners` counts the parts with trigger calls added
    // to any object; renumber() reads them all again too). They move along with their trigger
    // when the registered set changes (settle_order). Parts are never taken off an object, so the
    // list only changes by such additions.
    struct Ears {
        std::uint64_t version = 0;  // ears_version when read; 0: never
        Component* sole[2] = {};        // by heard kind (enter, stay): the one part that declares it
        // Its place in the object's list (one further on than this counts as several: the walk).
        // Small, as the ears move with their slot whenever the registered set changes.
        std::uint16_t sole_index[2] = {};
        std::uint8_t several = 0;       // bit per heard kind: more than one part declares it
    };
    static_assert(sizeof(Ears) <= 32);
    std::vector<Ears> ears;
    std::uint64_t ears_version = 1;
    std::uint64_t listeners = 0;  // parts with trigger calls attached so far
    // Triggers taken out of the world, contacts dropped and parts with trigger calls attached so
    // far: while it stays the same, what the delivery read stays true.
    std::uint64_t disturbances = 0;
    // While a step is delivered: per slot, whether its trigger left the world since the step's
    // purge (its epoch moved: its pairs are over), and the slots so marked.
    bool delivering = false;
    std::vector<std::uint8_t> gone;
    std::vector<std::uint32_t> gone_slots;
    // Contacts dropped so far, and their number when the step's delivery began: while the two
    // agree, no contact of the step is over.
    std::uint64_t drops = 0, drops_before = 0;
    bool none_dead() const { return drops == drops_before; }

    static int heard(Kind kind) { return kind == Kind::Enter ? 0 : 1; }

    // Per slot, for the stays' short path: the one part that hears its stays, copied from its
    // ears once read (null: look at the ears), all cleared when the ears' version moves.
    struct StayEar {
        Component* part = nullptr;
    };
    std::vector<StayEar> stay_ears;
    std::uint64_t stay_ears_version = 0;

    void check_stay_ears() {
        if (stay_ears_version != ears_version) [[unlikely]] clear_stay_ears();
    }

    [[gnu::noinline]] void clear_stay_ears() {
        stay_ears_version = ears_version;
        std::fill(stay_ears.begin(), stay_ears.end(), StayEar{});
        forget_hearing();
    }

    // Per slot, for the stays' short path: what its copied stay part hears now, read once and kept
    // until a part of its object changes what it hears (stay_gate_changed), the copied parts are
    // read again, or a trigger leaves from a layer that a part read here sleeps on. kKnown plus the
    // layers it hears, or kKnown | kEvery; kKnown alone: none (asleep, or not awoken yet); 0: not
    // read. Known only where the slot has a copied part. Most stays are then passed over on this
    // number and the other side's layer, without reading the part.
    static constexpr std::uint16_t kKnown = 0x100, kEvery = 0x200;
    std::vector<std::uint16_t> hearing;
    LayerBits hearing_watch = 0;  // the layers the parts read into `hearing` sleep on

    void forget_hearing() {
        std::fill(hearing.begin(), hearing.end(), std::uint16_t{0});
        hearing_watch = 0;
    }

    // hears_stay() of part c for every other layer at once.
    std::uint16_t hearing_of(const Component& c) {
        const LayerBits asleep = c.stays_asleep_on();
        hearing_watch |= asleep;
        if (!c.awoken() || (asleep != 0 && departures_of(asleep) == c.stays_asleep_at())) return kKnown;
        const LayerBits heard = c.stay_layers();
        return heard == every_layer ? kKnown | kEvery : kKnown | heard;
    }

    // The ears of slot s, whose trigger is r; read again when out of date.
    const Ears& ears_of(std::uint32_t s, const Trigger* r) {
        Ears& e = ears[s];
        if (e.version == ears_version) return e;
        e = Ears{};
        e.version = ears_version;
        const auto& parts = r->object().components();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::uint8_t calls = parts[i]->trigger_calls();
            for (int q = 0; q < 2; ++q) {
                if (!(calls & (q == 0 ? trigger_call::enter : trigger_call::stay))) continue;
                if (e.sole[q] || (e.several >> q) & 1u || i > UINT16_MAX) {
                    e.sole[q] = nullptr;
                    e.several |= std::uint8_t(1u << q);
                } else {
                    e.sole[q] = parts[i].get();
                    e.sole_index[q] = static_cast<std::uint16_t>(i);
                }
            }
        }
        check_stay_ears();
        stay_ears[s] = {e.sole[1]};
        return e;
    }

    // tell() for an enter or a stay to the trigger r of slot s, on its ears: what the walk would
    // find without walking. The object's calls hold the kind's bit while the ears are good (a part
    // declares it, and calls are only ever added). `er` is read only once a trigger left the world
    // during the delivery. Sure: the caller knows that the event is alive and that r still holds
    // its registration (no contact dropped, r's slot not gone), and that `listeners` was
    // `listeners_then` before the call.
    template <bool Sure = false, class Alive>
    [[gnu::always_inline]] void tell_slot(std::uint32_t s, Trigger* r, const std::uint32_t& er, Kind kind, Trigger* other,
                                          const Alive& alive, std::uint64_t listeners_then = 0) {
        const Ears& e = ears_of(s, r);
        const int q = heard(kind);
        Component* c = e.sole[q];
        if (!c) {
            if ((e.several >> q) & 1u) tell(r, er, kind, other, alive);
            return;  // no part declares it: the walk would call nobody
        }
        if (!Sure && (!alive() || (removals != removals_purged && gone[s]))) return;
        if (!c->object().active_in_hierarchy() || !c->awoken()) return;
        if (kind == Kind::Stay && !hears_stay(*c, *other)) return;  // as the walk would pass it over
        if (!Sure) listeners_then = listeners;
        if (kind == Kind::Enter)
            c->on_trigger_enter(*other);
        else
            c->on_trigger_stay(*other);
        // Unless the callback added parts that hear, none after c in the list does: the walk
        // would end without calling anyone.
        if (listeners != listeners_then) tell(r, er, kind, other, alive, e.sole_index[q] + 1u);
    }

    void deliver_exit(std::size_t x) {
        PendingExit e = exits[x];
        auto alive = [this, x] { return !exits[x].dropped; };
        if (e.dropped) return;
        if (e.sides & 1) tell(e.a, e.ea, Kind::Exit, e.b, alive);
        if (e.sides & 2) tell(e.b, e.eb, Kind::Exit, e.a, alive);
    }

    // The trigger calls of t's object, from the step's copy while it is still good: most pairs
    // are decided without reading either trigger or object.
    std::uint8_t calls_of(const Trigger* t, std::uint8_t read) const { return calls_sure() ? read : t->object().trigger_calls(); }

    [[gnu::always_inline]] void deliver_pair(std::size_t k, Kind kind) {
        Contact& c = contacts[k];
        // Dropped, or ended by a remove() earlier in this delivery (none can have been while no
        // trigger left the world since the purge).
        if (c.over()) return;
        const Found pair = sorted[k];
        // A side whose trigger left since the purge has a new epoch (see `gone`). A pair that
        // loses a side before its enter is over without an exit.
        if (removals != removals_purged && (gone[pair.lo] | gone[pair.hi])) {
            if (kind == Kind::Enter) end(c);
            return;
        }
        Trigger* a = c.a;
        Trigger* b = c.b;
        const std::uint8_t bit = call_bit(kind);
        const std::uint8_t read_a = calls[pair.lo], read_b = calls[pair.hi];
        if (!(calls_of(a, read_a) & bit) && !(calls_of(b, read_b) & bit)) return;
        std::uint32_t ea = c.ea, eb = c.eb;
        auto alive = [this, k] { return !contacts[k].over(); };
        // A side whose object hears nothing of the kind would return at once from tell(); the
        // check is made again for b, after a's callbacks (`alive` first, as in tell()).
        if (calls_of(a, read_a) & bit) tell_slot(pair.lo, a, ea, kind, b, alive);
        if (alive() && (calls_of(b, read_b) & bit)) tell_slot(pair.hi, b, eb, kind, a, alive);
    }

    // Delivers the queued exits from `x` on, then the exits their callbacks caused, until quiet.
    void finish(std::size_t x) {
        for (;;) {
            while (x < exits.size()) deliver_exit(x++);
            purge();
            if (x == exits.size()) break;
        }
        exits.clear();
    }

    // Most stays are heard by nobody. While no contact was dropped and no object gained calls,
    // which only a callback can change, such a pair is passed over on what the step read, and
    // the pair is read from this step's sorted list alone: no contact is over, the triggers of
    // slots lo and hi are order[lo] and order[hi], registered at their epochs unless `gone`.
    // Delivers the stays of pairs k to `end` so, until a callback disturbs that: returns where
    // it stopped (after that pair). SomeGone: a trigger left the world since the purge.
    // What the short path found when it began (kept here, not across each callback in registers).
    std::uint64_t sure_seen = 0, sure_listeners = 0;

    // Without speculative devirtualization: the compiler's guess for the stay call is Component's
    // empty one, which a part on this path never is, so the guess only adds a test a call.
    template <bool SomeGone>
    [[NR_NO_GUESSED_CALLS]] std::size_t deliver_stays_sure(std::size_t k, std::size_t end) {
        constexpr std::uint8_t bit = trigger_call::stay;
        sure_seen = disturbances;
        sure_listeners = listeners;
        check_stay_ears();
        // No vector the loop reads is resized during a delivery (reserve() counts as a
        // disturbance): their bases are read once.
        const Found* const pairs = sorted.data();
        const std::uint8_t* const call = calls.data();
        const std::uint8_t* const left = gone.data();
        // A run of pairs up to the next one that began this step at a time, which gets no stay.
        for (;; ++k, ++fresh_next) {
            for (const std::size_t stop = std::min(next_fresh(), end); k < stop; ++k) {
                const Found p = pairs[k];
                if (SomeGone && (left[p.lo] | left[p.hi])) continue;
                const std::uint8_t read_a = call[p.lo], read_b = call[p.hi];
                if (read_a & bit) {
                    if (hear_stay(p.lo, p.hi, false, k)) [[unlikely]] {
                        stay_of_b_after_disturbance(k);
                        return k + 1;
                    }
                    if (!(read_b & bit)) continue;
                    const Found q = pairs[k];  // read again rather than kept across the callback
                    if (hear_stay(q.hi, q.lo, true, k)) [[unlikely]] return k + 1;
                } else if ((read_b & bit) && hear_stay(p.hi, p.lo, true, k)) [[unlikely]] {
                    return k + 1;
                }
            }
            if (k == end) return k;
        }
    }

    // One side's stay on the short path: slot s hears slot `from` (the higher side's when `high`),
    // on its copied part when there is one (what tell_slot() does then). The trigger of s and the
    // contact's records are read only off that path. Its object is active: one made inactive takes
    // its triggers out of the world, a disturbance, and a slot whose trigger left is passed over.
    // True when a callback disturbed what the short path relies on: a part passed over ran none.
    [[gnu::always_inline, NR_NO_GUESSED_CALLS]] bool hear_stay(std::uint32_t s, std::uint32_t from, bool high, std::size_t k) {
        // What the part hears, as kept for the slot (read out of line when not known yet).
        const std::uint16_t h = hearing[s];
        if (h != (kKnown | kEvery)) [[unlikely]] {
            if (!(h & kKnown)) return hear_stay_unread(s, from, high, k);
            if (!hears_kept(h, from)) return false;
        }
        return tell_stay(stay_ears[s].part, from, s, high, k);
    }

    // Whether a part that hears `h` (known, not every layer) hears slot `from`.
    [[gnu::always_inline]] bool hears_kept(std::uint16_t h, std::uint32_t from) const {
        if (!(h & every_layer)) return false;
        const LayerBits layer = order[from]->layer();
        return (h & layer) && (layer & (layer - 1)) == 0;
    }

    // The stay call of hear_stay(); true when it disturbed the short path.
    [[gnu::always_inline, NR_NO_GUESSED_CALLS]] bool tell_stay(Component* part, std::uint32_t from, std::uint32_t s, bool high, std::size_t k) {
        part->on_trigger_stay(*order[from]);
        if (disturbances == sure_seen) [[likely]] return false;
        if (listeners != sure_listeners) tell_rest_of_stay(s, high, k);
        return true;
    }

    // hear_stay() for a slot whose hearing is not read yet: read from its copied part, or the
    // stay told on its ears when it has none.
    [[gnu::noinline, NR_NO_GUESSED_CALLS]] bool hear_stay_unread(std::uint32_t s, std::uint32_t from, bool high, std::size_t k) {
        Component* const part = stay_ears[s].part;
        if (!part) {
            hear_stay_on_ears(s, high, k, sure_listeners);
            return disturbances != sure_seen;
        }
        const std::uint16_t h = hearing[s] = hearing_of(*part);
        if (h != (kKnown | kEvery) && !hears_kept(h, from)) return false;
        return tell_stay(part, from, s, high, k);
    }

    // The paths below take the triggers from the contact: a callback may have taken either out of
    // `order`, and no contact of the step is over until one is dropped (then `alive` fails first).

    // hear_stay() for a slot without a copied part: on its ears.
    [[gnu::noinline]] void hear_stay_on_ears(std::uint32_t s, bool high, std::size_t k, std::uint64_t listeners_then) {
        auto alive = [this, k] { return !contacts[k].over(); };
        const Contact& c = contacts[k];
        if (high)
            tell_slot<true>(s, c.b, c.eb, Kind::Stay, c.a, alive, listeners_then);
        else
            tell_slot<true>(s, c.a, c.ea, Kind::Stay, c.b, alive, listeners_then);
    }

    // The copied part's callback added parts that hear: the walk goes on after it.
    [[gnu::noinline]] void tell_rest_of_stay(std::uint32_t s, bool high, std::size_t k) {
        auto alive = [this, k] { return !contacts[k].over(); };
        const Contact c = contacts[k];
        const std::size_t next = ears[s].sole_index[1] + 1u;
        if (high)
            tell(c.b, c.eb, Kind::Stay, c.a, alive, next);
        else
            tell(c.a, c.ea, Kind::Stay, c.b, alive, next);
    }

    // The lower side's stay of pair k disturbed what the short path relies on: the higher side's
    // as deliver_pair() tells it, with every check made again.
    [[gnu::noinline]] void stay_of_b_after_disturbance(std::size_t k) {
        auto alive = [this, k] { return !contacts[k].over(); };
        if (!alive()) return;
        const Contact c = contacts[k];
        if (calls_of(c.b, calls[sorted[k].hi]) & trigger_call::stay) tell_slot(sorted[k].hi, c.b, c.eb, Kind::Stay, c.a, alive);
    }

    // The stays of pairs k to `end`.
    void deliver_stays_in(std::size_t k, std::size_t end) {
        while (k < end) {
            if (none_dead() && calls_sure()) {
                k = removals == removals_purged ? deliver_stays_sure<false>(k, end) : deliver_stays_sure<true>(k, end);
            } else {
                const std::uint64_t seen = disturbances;
                for (std::size_t skip = next_fresh(); k < end && disturbances == seen; ++k) {
                    if (k == skip)
                        skip = pass_fresh();
                    else
                        deliver_pair(k, Kind::Stay);
                }
            }
        }
    }

    // The pairs that began this step get no stay: the loops pass fresh[fresh_next] when they
    // come to it, without leaving the short path (shots begin pairs in most steps).
    std::size_t fresh_next = 0;
    std::size_t next_fresh() const { return fresh_next < fresh.size() ? fresh[fresh_next] : SIZE_MAX; }
    std::size_t pass_fresh() {
        ++fresh_next;
        return next_fresh();
    }

    // The stays: every pair but the ones that began this step.
    void deliver_stays() {
        fresh_next = 0;
        deliver_stays_in(0, contacts.size());
    }

    void deliver_step() {
        ears.resize(order.size());
        stay_ears.resize(order.size());
        hearing.resize(order.size());
        gone.resize(order.size());
        drops_before = drops;
        delivering = true;
        std::size_t x = 0;
        while (x < exits.size()) deliver_exit(x++);
        // Callbacks may end contacts but never move them: the places stay good.
        for (std::uint32_t k : fresh) deliver_pair(k, Kind::Enter);
        deliver_stays();
        finish(x);
        delivering = false;
        for (std::uint32_t s : gone_slots) gone[s] = 0;
        gone_slots.clear();
    }
};

PhysicsWorld::PhysicsWorld() : impl_(new Impl) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto* list : {&impl_->order, &impl_->joining})
        for (Trigger* t : *list)
            if (t) {
                t->physics_slot = -1;
                t->world_ = nullptr;
                t->object().shapes_ = 0;
                t->object().shape_ = nullptr;
                t->object().shape_slot_ = -1;
                t->object().shape_center_ = nullptr;
            }
    delete impl_;
}

void PhysicsWorld::shape_changed(Trigger& t) { impl_->mark_stale(t); }

void PhysicsWorld::shapes_stale(SceneObject& o) {
    if (o.shape_) {
        if (o.shape_->world_) o.shape_->world_->impl_->mark_stale(*o.shape_);
        return;
    }
    for (const auto& c : o.components())
        if (const auto* t = dynamic_cast<const Trigger*>(c.get()); t && t->physics_slot >= 0 && t->world_)
            t->world_->impl_->mark_stale(*t);
}

void PhysicsWorld::stay_gate_changed(SceneObject& o) {
    if (o.shapes_ == 0) return;
    auto forget = [](const Trigger& t) {
        if (!t.world_ || t.physics_slot < 0) return;
        Impl& w = *t.world_->impl_;
        if (const auto slot = static_cast<std::size_t>(t.physics_slot); slot < w.hearing.size()) w.hearing[slot] = 0;
    };
    if (o.shape_) return forget(*o.shape_);
    for (const auto& c : o.components())
        if (const auto* t = dynamic_cast<const Trigger*>(c.get())) forget(*t);
}

void PhysicsWorld::shapes_moved(SceneObject& o) {
    if (!o.shape_) return shapes_stale(o);
    if (!o.shape_->world_) return;
    Impl& w = *o.shape_->world_->impl_;
    const auto slot = static_cast<std::size_t>(o.shape_->physics_slot);
    if (slot < w.bodies.size()) w.mark_moved_slot(slot);  // joining ones are read anyway
}

void PhysicsWorld::object_placed(SceneObject& o) {
    if (o.shape_slot_ >= 0) {
        impl_->placed_at(static_cast<std::size_t>(o.shape_slot_), o.scene_position_.x, o.scene_position_.y);
        return;
    }
    const Trigger* t = o.shape_;
    if (!t || !t->world_) {
        shapes_stale(o);
        return;
    }
    Impl& w = *t->world_->impl_;
    const auto slot = static_cast<std::size_t>(t->physics_slot);
    if (slot >= w.bodies.size()) return;  // joining: read at the next step
    w.placed_at(slot, o.scene_position_.x, o.scene_position_.y);
}

void PhysicsWorld::set_layer_mask(LayerBits layer, LayerBits mask) {
    if (layer_index(layer) < 0) return;
    for (int b = 0; b < kLayers; ++b) {
        const auto other = static_cast<LayerBits>(1u << b);
        set_layers_meet(layer, other, (mask & other) != 0);
    }
}

void PhysicsWorld::set_layers_meet(LayerBits a, LayerBits b, bool meet) {
    int ia = layer_index(a), ib = layer_index(b);
    if (ia < 0 || ib < 0 || ia >= kLayers || ib >= kLayers) return;
    auto& m = impl_->meet;
    if (meet) {
        m[ia] |= std::uint8_t(1u << ib);
        m[ib] |= std::uint8_t(1u << ia);
    } else {
        m[ia] &= std::uint8_t(~(1u << ib));
        m[ib] &= std::uint8_t(~(1u << ia));
    }
}

bool PhysicsWorld::layers_meet(LayerBits a, LayerBits b) const {
    int ia = layer_index(a), ib = layer_index(b);
    if (ia < 0 || ib < 0 || ia >= kLayers || ib >= kLayers) return false;
    return impl_->layers_meet(ia, ib);
}

void PhysicsWorld::step() {
    Impl& w = *impl_;
    if (w.busy) return;
    w.drop_forgotten();
    w.busy = true;
    // Exits of triggers removed since the last step go first.
    w.purge();
    w.removals_purged = w.removals;
    // The contacts that are over stay where they are until the diff, which leaves them out.
    w.settle_order();
    w.find_pairs();
    w.diff();
    w.any_dead = false;
    w.deliver_step();
    w.busy = false;
}

void PhysicsWorld::add(Trigger& t) {
    if (t.physics_slot >= 0) return;
    impl_->drop_forgotten();  // t may sit where a forgotten trigger was
    impl_->add(t, this);
}

void PhysicsWorld::remove(Trigger& t) {
    if (t.physics_slot < 0 || t.world_ != this) return;
    impl_->take_out(t);
}

void PhysicsWorld::release(Trigger& t) {
    Impl& w = *impl_;
    w.drop_forgotten();
    remove(t);
    if (w.busy) {
        w.drop(t);
        return;
    }
    w.busy = true;
    w.purge();
    w.finish(0);
    w.busy = false;
    // Every contact of t is over now and nothing will read it again, unless a callback
    // brought it back into the world.
    if (t.physics_slot < 0) t.world_ = nullptr;
}

void PhysicsWorld::note_new_listener(bool new_calls) {
    ++impl_->listeners;
    ++impl_->ears_version;
    ++impl_->disturbances;
    if (new_calls) ++impl_->new_calls;
}

void PhysicsWorld::forget(Trigger& t) {
    Impl& w = *impl_;
    if (t.physics_slot >= 0) w.take_out(t);
    if (w.busy)
        w.drop(t);  // a delivery is reading the contacts right now
    else
        w.forgotten.push_back(&t);
    t.world_ = nullptr;
}

std::size_t PhysicsWorld::pair_count() const {
    impl_->drop_forgotten();
    std::size_t n = 0;
    for (const Contact& c : impl_->contacts)
        if (!c.over() && c.a->epoch == c.ea && c.b->epoch == c.eb) ++n;
    return n;
}

void PhysicsWorld::reserve(std::size_t triggers, std::size_t pairs) {
    Impl& w = *impl_;
    ++w.disturbances;  // a delivery going on reads its vectors again
    for (auto* v : {&w.order, &w.joining}) v->reserve(triggers);
    const Body* was = w.bodies.data();
    w.bodies.reserve(triggers);
    // Objects that write their moves into the bodies follow them to their new place.
    if (w.bodies.data() != was)
        for (std::size_t i = 0; i < w.bodies.size() && i < w.order.size(); ++i)
            if (w.order[i]) w.point_mover(i);
    w.stale_slots.reserve(triggers);
    w.boxes.reserve(triggers);
    w.ids.reserve(triggers);
    w.calls.reserve(triggers);
    w.ears.reserve(triggers);
    w.stay_ears.reserve(triggers);
    w.hearing.reserve(triggers);
    w.gone.reserve(triggers);
    w.gone_slots.reserve(triggers);
    w.vacated.reserve(triggers);
    for (auto& l : w.by_layer) l.reserve(triggers);
    w.big.reserve(triggers);
    for (auto* v : {&w.cell_body, &w.cell_tag}) v->reserve(triggers);
    w.cell_obj.reserve(triggers + 3);
    for (auto* v : {&w.cell_x, &w.cell_y, &w.cell_r}) v->reserve(triggers + 3);
    w.cell_cx.reserve(triggers), w.cell_cy.reserve(triggers);
    for (auto* v : {&w.grid_x, &w.grid_y}) v->reserve(triggers);
    w.grid_bucket.reserve(triggers);
    w.grid_cx.reserve(triggers), w.grid_cy.reserve(triggers);
    w.candidates.reserve(triggers + 1);
    if (w.group_start.size() < triggers + 1) w.group_start.resize(triggers + 1, 0);
    // Dense grids take up to four cells a shape (at least 1,024) per layer, plus the hash buckets.
    w.bucket_start.reserve(std::size_t(kLayers) * (4 * triggers + 1024) + 4 * triggers + 64 + 1);
    w.plan.reserve(std::size_t(kLayers) * kLayers);
    // The search writes past its pairs by up to one grid's worth before it counts them.
    if (w.found.size() < 2 * (pairs + triggers + 1)) w.found.resize(2 * (pairs + triggers + 1));
    w.sorted.reserve(pairs);
    if (w.run_pairs.size() < 2 * (pairs + triggers + 1)) w.run_pairs.resize(2 * (pairs + triggers + 1));
    w.runs.reserve(triggers);
    w.contacts.reserve(pairs);
    w.next_contacts.reserve(pairs);
    w.fresh.reserve(pairs);
    w.exits.reserve(pairs);
    // Still grids (made while a layer's shapes stand still): cells a quarter of the widest reach,
    // a circle in up to ~80 of them. The room below holds a layer of ranges over the canvas; a
    // layer needing more keeps the usual grid.
    w.still_cells_room = 4096 + 4 * triggers;
    w.still_entries_room = 16 * triggers + 4096;
    for (auto& sg : w.still) {
        sg.slot.reserve(triggers), sg.copy.reserve(triggers);
        sg.start.reserve(w.still_cells_room + 1);
        for (auto* v : {&sg.ex, &sg.ey, &sg.er}) v->reserve(w.still_entries_room + 3);
        sg.eobj.reserve(w.still_entries_room + 3), sg.eslot.reserve(w.still_entries_room + 3);
    }
    w.still_fill.reserve(w.still_cells_room + 1);
}

std::uint32_t PhysicsWorld::next_contact_id() const { return impl_->next_id; }

void PhysicsWorld::renumber(const std::vector<std::pair<Trigger*, std::uint32_t>>& ids, std::uint32_t next_id) {
    Impl& w = *impl_;
    if (w.busy) return;
    w.drop_forgotten();
    for (auto [t, id] : ids) t->contact_id_ = id;
    w.next_id = std::max(w.next_id, next_id);
    for (const auto& [t, id] : ids) w.next_id = std::max(w.next_id, id + 1);
    std::erase(w.order, nullptr);
    std::erase(w.joining, nullptr);
    w.vacated.clear();
    w.order.insert(w.order.end(), w.joining.begin(), w.joining.end());
    w.joining.clear();
    for (Trigger* t : w.order)
        if (t->contact_id_ == 0) t->contact_id_ = w.next_id++;
    std::sort(w.order.begin(), w.order.end(), Impl::by_contact_id);
    for (std::size_t i = 0; i < w.order.size(); ++i) {
        w.order[i]->physics_slot = static_cast<int>(i);
        w.order[i]->object().shape_slot_ = -1;  // given again at the next step
        w.order[i]->object().shape_center_ = nullptr;
    }
    // The kept shapes and who hears are read again at their new slots.
    ++w.ears_version;
    w.bodies.assign(w.order.size(), Body{});
    w.calls.assign(w.order.size(), 0);
    w.boxes.resize(w.order.size());
    w.scan_for_stale = true;
    w.stale_slots.clear();
    // Kept contacts take the new ids' order: lower id first, the list sorted by key. The ones
    // over go first: their triggers may be gone.
    w.compact();
    for (Contact& c : w.contacts) {
        if (c.a->contact_id_ > c.b->contact_id_) {
            std::swap(c.a, c.b);
            std::swap(c.ea, c.eb);
        }
        c.key = pair_key(c.a->contact_id_, c.b->contact_id_);
    }
    std::sort(w.contacts.begin(), w.contacts.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    w.changed = true;
}

std::uint64_t PhysicsWorld::departures(LayerBits layers) const { return impl_->departures_of(layers); }

void PhysicsWorld::set_cell_size(float size) {
    if (size > 0.0f && std::isfinite(size)) impl_->cell = size;
}

}  // namespace nr
