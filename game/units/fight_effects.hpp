#pragma once
#include "platform/vec.hpp"

namespace nr {

class SceneObject;

/// What the fight shows besides its rules: hits, kills and monsters reaching the castle. The
/// match controller passes these on to whatever the scene wired (the effects layer); the rules
/// never depend on it. Calls come from contacts, so an implementation keeps them cheap and
/// allocation-free.
class Fight_Effects {
public:
    virtual ~Fight_Effects() = default;
    /// `monster` lost `damage` health (more than 0).
    virtual void hit(SceneObject& monster, float damage) = 0;
    /// A monster died at scene position `where` and paid `coins`.
    virtual void killed(Vec3 where, int coins) = 0;
    /// A monster reached the road's end at `where` and took `life_lost` life.
    virtual void reached_castle(Vec3 where, int life_lost) = 0;
};

}  // namespace nr
