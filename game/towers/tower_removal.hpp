#pragma once

namespace nr {

class SceneObject;

/// Sends everything a tower has out back to its pool: its shots in flight (its children), a laser
/// tower's beam and a lightning tower's strikes (which lie on the road). Call it before the tower
/// is destroyed, so that nothing is freed with it or left hurting monsters.
void Return_Tower_Shots(SceneObject& tower);

/// Removes a tower for good (a sale, or clearing the places for a restored match): its shots go
/// back first, then it leaves its place at once, inactive, and is destroyed at the end of the
/// frame. Leaving at once keeps "a place's only child is its tower" true for the rest of the
/// frame, and an inactive tower cannot fire or lay a beam before it is gone.
void Remove_Tower(SceneObject& tower);

}  // namespace nr
