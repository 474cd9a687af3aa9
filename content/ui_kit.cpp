/*
 * Builds screen objects from small makers stacked on one another. The shorter make_node forms end
 * in the one that creates the child and sets its rect; make_image adds an Image to such a node,
 * and panels, buttons, toasts and dims start from make_image. A label is a node with a Label, and
 * make_text then gives that label a text key. Each maker returns the new object by reference, so
 * callers can go on adding parts to it.
 */
#include "content/ui_kit.hpp"
#include "content/need.hpp"

#include <algorithm>

#include "platform/button.hpp"
#include "platform/local_text.hpp"
#include "platform/scene.hpp"

namespace nr {

SceneObject& make_root(Scene& scene, std::string name) { return scene.create(std::move(name)); }

SceneObject& make_node(SceneObject& parent, std::string name) { return make_node(parent, std::move(name), Size{}, Pos{}); }

SceneObject& make_node(SceneObject& parent, std::string name, Pos pos) {
    return make_node(parent, std::move(name), Size{}, pos);
}

SceneObject& make_node(SceneObject& parent, std::string name, Size size, Pos pos) {
    SceneObject& o = parent.create_child(std::move(name));
    o.set_local_position({pos.x, pos.y, 0.0f});
    o.set_size(size.vec());
    return o;
}

SceneObject& make_image(SceneObject& parent, std::string name, std::string_view picture, Size size, Pos pos,
                        Color color) {
    SceneObject& o = make_node(parent, std::move(name), size, pos);
    auto& img = o.add_component<Image>();
    if (!picture.empty()) img.picture = parent.services().resources().load_picture(picture);
    img.color = color;
    return o;
}

// The backing takes a copy of the name before the panel's own call moves it away, so the two calls
// cannot swap. A 440 by 150 panel gets a 416 by 126 backing, 12 units in on each side. Both hang
// from `parent`: hiding or moving the returned panel alone leaves the backing where it is.
SceneObject& make_panel(SceneObject& parent, std::string name, Size size, Pos pos) {
    // The panel picture is see-through; an opaque backing inside its rounded edge keeps whatever
    // lies behind a dialog from showing through it.
    make_image(parent, name + "_Back", "", Size{size.x - 24.0f, size.y - 24.0f}, pos, Color{21, 27, 38, 255});
    SceneObject& o = make_image(parent, std::move(name), "Image/UI/Panel", size, pos);
    o.get_component<Image>()->pointer_target = true;
    return o;
}

SceneObject& make_label(SceneObject& parent, std::string name, std::string text, Size size, Pos pos,
                        TextStyle style) {
    SceneObject& o = make_node(parent, std::move(name), size, pos);
    auto& l = o.add_component<Label>();
    l.text = std::move(text);
    l.font_size = style.size;
    l.color = style.color;
    l.align = style.align;
    l.outline = style.outline;
    return o;
}

SceneObject& make_text(SceneObject& parent, std::string name, std::string_view key, Size size, Pos pos,
                       TextStyle style, std::vector<std::string> args) {
    SceneObject& o = make_label(parent, std::move(name), "", size, pos, style);
    // make_label has just added the Label, so this lookup finds it.
    show_text(o.get_component<Label>(), key, std::move(args));
    return o;
}

SceneObject& make_button(SceneObject& parent, std::string name, std::string_view key, std::string_view picture,
                         Size size, Pos pos, float font_size) {
    SceneObject& o = make_image(parent, std::move(name), picture, size, pos);
    o.add_component<Button>();
    // From 240 units of width up the caption gives up 24 units; a 100-unit button gives up 10 and
    // keeps 90.
    if (!key.empty())
        // A narrow inset on small buttons, so a short word still fits on the smallest phones.
        make_text(o, "Text", key, Size{size.x - std::min(24.0f, size.x * 0.1f), size.y}, Pos{0.0f, 4.0f},
                  {.size = font_size, .color = palette::text, .outline = true});
    return o;
}

Button& button_of(SceneObject& o) { return need<Button>(o); }

SceneObject& make_toast(SceneObject& parent, std::string name, Size size, Pos pos) {
    return make_image(parent, std::move(name), "", size, pos, Color{10, 12, 22, 235});
}

void set_draw_layer(SceneObject& o, int layer) {
    // An Image already there keeps its picture and colour and changes only its layer.
    Image* image = o.get_component<Image>();
    if (!image) {
        image = &o.add_component<Image>();
        image->color = Color{0, 0, 0, 0};
    }
    image->layer = layer;
}

SceneObject& make_dim(SceneObject& parent, std::string name) {
    SceneObject& o = make_image(parent, std::move(name), "", Size{1080.0f, 1920.0f}, Pos{}, palette::dim);
    o.get_component<Image>()->pointer_target = true;
    return o;
}

}  // namespace nr
