#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/trigger.hpp"

namespace nr {

/// Trigger contacts between the scene's shapes. Each step finds the overlapping pairs whose layers
/// meet (uniform-grid broad phase, exact shape tests), compares them with the previous step's pairs
/// and reports enter for new pairs, stay for every current pair and exit for gone ones, to the
/// components of both objects, in a fixed order. Events are collected first and delivered after
/// the step, skipping objects made inactive meanwhile.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    /// Whether shapes on layers a and b meet (symmetric). Nothing meets by default.
    void set_layers_meet(Layer a, Layer b, bool meet);
    /// True when layers a and b meet.
    bool layers_meet(Layer a, Layer b) const;
    /// One physics step: find pairs, then deliver the events.
    void step();
    /// A trigger's object became active: it takes part from the next step.
    void add(Trigger& t);
    /// A trigger's object became inactive or is being removed: its pairs end and the other sides
    /// get their exit. Not to be called by game code.
    void remove(Trigger& t);
    /// Number of overlapping pairs after the last step.
    std::size_t pair_count() const;
    /// Side of a broad-phase grid cell, in canvas units.
    void set_cell_size(float size);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace nr
