#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

class Ingame_Manager;

/// A gold frame around whatever the match controller has selected (its current_Place): the place
/// just pressed or the tower just built or pressed. View only: it reads the selection and changes
/// nothing of the game. Put it on an active object under the match screen, drawn after the maps;
/// the frame is its `frame` child, shown only while the selection is on screen.
class SelectionMark : public ComponentOf<SelectionMark> {
public:
    /// The match controller whose selection is marked.
    Ingame_Manager* ingame = nullptr;
    /// The frame (four bars as its children), moved onto the selection.
    ObjectRef frame;
    /// Canvas units the frame stands out around the selected object.
    float margin = 8.0f;

    /// Follows the selection: moves and sizes the frame, or hides it.
    void update(float dt) override;
};

/// Makes the four bars of a selection frame of `size` and `thickness` as children of `frame`
/// (the object's own size is set to `size`); SelectionMark resizes them.
void make_frame_bars(SceneObject& frame, Vec2 size, float thickness, Color color);

/// Lays the four bars of a frame made by make_frame_bars along the edges of `size`.
void fit_frame_bars(SceneObject& frame, Vec2 size);

/// Shows a frame made by make_frame_bars around `target`, `margin` canvas units out.
void frame_around(SceneObject& frame, const SceneObject& target, float margin);

}  // namespace nr
