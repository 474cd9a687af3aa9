#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"
#include "platform/vec.hpp"
#include "content/ui_geometry.hpp"

namespace nr {

class Button;
class Scene;

/// Colours shared by every screen, so the menus read as one game.
namespace palette {
/// Body text on dark panels.
inline constexpr Color text{240, 240, 236, 255};
/// Headings.
inline constexpr Color gold{255, 206, 84, 255};
/// Secondary text on dark panels.
inline constexpr Color muted{170, 182, 200, 255};
/// Warnings and defeat.
inline constexpr Color danger{255, 110, 96, 255};
/// Behind dialogs: darkens the screen under them.
inline constexpr Color dim{0, 0, 0, 165};
}  // namespace palette

/// A new root object of `scene` named `name` (a controller's object, a layer over every screen), so
/// that builders need not see the whole scene.
SceneObject& make_root(Scene& scene, std::string name);

// Every maker below takes the rect's size, then its position in the parent (see ui_geometry.hpp).

/// A named child of `parent` at its centre, with no rect: a group of others; nothing drawn.
SceneObject& make_node(SceneObject& parent, std::string name);
/// A named child of `parent` at `pos` with no rect; nothing drawn.
SceneObject& make_node(SceneObject& parent, std::string name, Pos pos);
/// A named child of `parent` at `pos` with a rect of `size`; nothing drawn yet.
SceneObject& make_node(SceneObject& parent, std::string name, Size size, Pos pos);

/// An object showing `picture` ("Image/UI/Panel"; empty: a plain rect in `color`).
SceneObject& make_image(SceneObject& parent, std::string name, std::string_view picture, Size size, Pos pos,
                        Color color = {255, 255, 255, 255});

/// A panel: the dark rounded panel picture on an opaque backing (a sibling made just before it),
/// catching presses so nothing behind it is pressed.
SceneObject& make_panel(SceneObject& parent, std::string name, Size size, Pos pos);

/// A short notice: a flat dark strip (a stretched panel would squash its corners).
SceneObject& make_toast(SceneObject& parent, std::string name, Size size, Pos pos);

/// Text style of make_label.
struct TextStyle {
    /// Font size in canvas units.
    float size = 44.0f;
    /// Text colour.
    Color color = palette::text;
    /// Placement in the rect.
    TextAlign align = TextAlign::Center;
    /// Dark outline around the glyphs.
    bool outline = false;
};

/// An object with a Label showing `text` as it is (numbers, names the game writes later); the
/// text wraps at the rect's width.
SceneObject& make_label(SceneObject& parent, std::string name, std::string text, Size size, Pos pos,
                        TextStyle style = {});

/// An object with a Label showing the text table's `key` in the language shown (and following
/// it), with `args` filled in.
SceneObject& make_text(SceneObject& parent, std::string name, std::string_view key, Size size, Pos pos,
                       TextStyle style = {}, std::vector<std::string> args = {});

/// A pressable control: `picture` stretched over `size` plus a caption child "Text" showing the
/// text table's `key` (none when `key` is empty). Bind its operations on the returned object's Button.
SceneObject& make_button(SceneObject& parent, std::string name, std::string_view key, std::string_view picture,
                         Size size, Pos pos, float font_size = 52.0f);

/// The Button of an object made by make_button.
Button& button_of(SceneObject& o);

/// Drawing layers of the match screen: monsters and the map, then shots over them, then the bars
/// and dialogs over the shots, then what covers every screen (the exit notice, the ad video).
namespace layer {
/// The map, places, towers and monsters.
inline constexpr int ground = 0;
/// Shots, beams and strikes: over the monsters they hit and ride on.
inline constexpr int shots = 1;
/// The match screen's bars and dialogs.
inline constexpr int panels = 2;
/// Over every screen and dialog.
inline constexpr int top = 3;
}  // namespace layer

/// Draws `o` and everything under it in drawing layer `layer` (an image that shows nothing
/// carries the layer when `o` has none of its own).
void set_draw_layer(SceneObject& o, int layer);

/// A full-canvas dark backdrop for a dialog (its parent sits at the canvas origin): presses on it
/// go nowhere.
SceneObject& make_dim(SceneObject& parent, std::string name = "Dim");

}  // namespace nr
