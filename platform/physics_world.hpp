#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/layer_bits.hpp"

namespace nr {

class SceneObject;
class Trigger;

/// Trigger contacts between the scene's shapes. Each step finds the overlapping pairs whose layers
/// meet (uniform-grid broad phase, exact shape tests), compares them with the previous step's pairs
/// and reports the changes to the components of both objects. Events are collected first and
/// delivered after the step, skipping objects made inactive meanwhile. Steady steps allocate nothing.
/// The world keeps its own copy of every registered shape from step to step: a trigger's setters
/// and its object's moves tell it what changed, so a step reads a trigger and its object again
/// only when its shape changed other than by a move of a plain circle (which writes the centre).
///
/// The rules:
/// - Pairs: two registered triggers on different objects whose layers meet and whose shapes
///   overlap strictly (circles at distance exactly r1 + r2 do not overlap; see shapes_overlap).
/// - Events per pair: the step in which the pair begins delivers only enter; every later step in
///   which it still overlaps delivers one stay; the first step in which it no longer overlaps
///   delivers exit. So a contact that lasts n steps after its first gives one enter and n stays.
/// - Order: within a step, exits go first (pairs ended by remove() since the last step, then pairs
///   that moved apart), then enters, then stays, then the exits caused by this step's callbacks.
///   Within each group pairs go by (lower, higher) order of their triggers' first registration with
///   the world, which a trigger keeps when it leaves and comes back. Each event goes to every
///   component of the lower trigger's object (by index, with `other` = the higher trigger), then to
///   every component of the higher one's object; a stay only to the ones that hear stays from the
///   other trigger's layer at that moment (Component::hear_stays_from; every layer by default).
/// - Delivery checks, made at delivery time: a side gets the event only while its trigger is still
///   in the world (same registration) and its object is active in the hierarchy. An enter or stay
///   whose pair was already ended by a remove() earlier in the same delivery is dropped for both
///   sides; an exit is still delivered to a side that is in the world.
/// - remove() (object deactivated or destroyed) ends every pair of the trigger. The other side
///   gets exactly one exit, and only for pairs whose enter was delivered: exits caused inside a
///   delivery go at the end of that delivery (same step); exits caused between steps go first in
///   the next step, except when a trigger is being destroyed: then every exit still waiting (its
///   own among them) is delivered at once, from its on_destroy(), while it still exists. The
///   removed side gets none.
/// - A trigger that leaves and comes back (pooled objects, even within one frame) is a new
///   registration: its `epoch` was raised, the old pairs end with exit and the new ones begin
///   with enter, never continuing as stay.
/// - The Trigger& handed to a callback is valid for the whole callback: objects are freed only
///   between steps, after their triggers left the world.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    /// The layers that shapes on `layer` (a single bit) meet: every bit of `mask`, both ways
    /// (meeting is symmetric). Layers it met before and `mask` leaves out no longer meet it.
    /// Nothing meets by default.
    void set_layer_mask(LayerBits layer, LayerBits mask);
    /// Whether shapes on layers a and b (single bits) meet (symmetric).
    void set_layers_meet(LayerBits a, LayerBits b, bool meet);
    /// True when layers a and b (single bits) meet.
    bool layers_meet(LayerBits a, LayerBits b) const;
    /// One physics step: find pairs, then deliver the events. Does nothing when called from a
    /// trigger callback.
    void step();
    /// A trigger's object became active: it takes part from the next step.
    void add(Trigger& t);
    /// A trigger's object became inactive or is being removed: its pairs end and the other sides
    /// get their exit (see the rules above). Not to be called by game code.
    void remove(Trigger& t);
    /// Number of overlapping pairs after the last step, less the pairs ended by remove() since.
    std::size_t pair_count() const;
    /// Makes room for `triggers` registered triggers and `pairs` overlapping pairs, so that steps
    /// within those numbers allocate nothing, from the first step on. Call it when the scene is built.
    void reserve(std::size_t triggers, std::size_t pairs);
    /// Triggers on any of the `layers` (bits) that have left the world (deactivated, destroyed or
    /// forgotten) since it was made, counted under the layer they had when they left. While it
    /// stays the same, every trigger of those layers that was in the world is still there: a
    /// component keeping a list of such objects can skip looking for ones that left.
    std::uint64_t departures(LayerBits layers) const;
    /// Smallest side of a broad-phase grid cell, in canvas units (default 128); a layer whose shapes
    /// reach further gets cells as wide as its widest reach. Ignored unless positive.
    void set_cell_size(float size);

    /// The contact id the next newly registered trigger gets (ids order event delivery).
    std::uint32_t next_contact_id() const;
    /// Gives triggers the contact ids they have in another scene, so that a copy of a scene
    /// delivers its events in the same order; `next_id` is what the next new trigger gets.
    /// Id 0 means "none yet": the trigger gets one when it joins. A registered trigger left
    /// without an id gets the next free one. Only between steps.
    void renumber(const std::vector<std::pair<Trigger*, std::uint32_t>>& ids, std::uint32_t next_id);

private:
    friend class Trigger;
    friend class SceneObject;
    friend class Component;
    /// A component with trigger calls was added to an object: what the world read of who hears
    /// is out of date, and so are the objects' calls when `new_calls` (its others lacked one).
    void note_new_listener(bool new_calls);
    /// A registered trigger's shape (layer, offset, size) changed: it is read again at the next step.
    void shape_changed(Trigger& t);
    /// The object's scene values were set, without marking it stale: its plain circles take the
    /// new centre, its other shapes are read again at the next step.
    void object_placed(SceneObject& o);
    /// The object's shapes are read again at the next step (it was marked moved, or gained calls).
    static void shapes_stale(SceneObject& o);
    /// The object was marked moved: its shapes' places are read again at the next step.
    static void shapes_moved(SceneObject& o);
    /// A part of the object changed what stays it hears (Component::set_stay_gate): what the
    /// world kept of its slots' hearing is read again.
    static void stay_gate_changed(SceneObject& o);
    /// The trigger is about to be freed (its on_destroy): leave the world and deliver its pending
    /// exits now; inside a delivery its events are dropped instead.
    void release(Trigger& t);
    /// The trigger is being freed without its on_destroy (scene teardown): forget it silently.
    void forget(Trigger& t);

    struct Impl;
    Impl* impl_;
};

}  // namespace nr
