/*
 * Puts together a small portrait screen under one root: a backdrop, a title, a count text and a
 * button with its caption. Each object is created under its parent and then given its size and
 * components, so the caption belongs to the button and the rest to the canvas. The one link
 * between the pieces is the button's handler, which forwards a press to the DemoCounter on the
 * count text.
 */
#include "content/demo_scene.hpp"

#include "content/demo_counter.hpp"
#include "content/ui_kit.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void build_demo_scene(Scene& scene) {
    SceneObject& canvas = make_root(scene, "Canvas");
    canvas.set_size({1080.0f, 1920.0f});
    canvas.add_component<Image>().color = Color{24, 38, 58, 255};

    SceneObject& title = canvas.create_child("Title_Text");
    title.set_local_position({0.0f, 700.0f, 0.0f});
    title.set_size({1000.0f, 160.0f});
    auto& title_label = title.add_component<Label>();
    title_label.text = "Nine Roads";
    title_label.font_size = 110.0f;
    title_label.color = Color{240, 200, 90, 255};

    SceneObject& counter = canvas.create_child("Counter_Text");
    counter.set_local_position({0.0f, 300.0f, 0.0f});
    counter.set_size({900.0f, 200.0f});
    auto& counter_label = counter.add_component<Label>();
    counter_label.text = "Presses: 0";
    counter_label.font_size = 120.0f;
    counter.add_component<DemoCounter>();

    SceneObject& button = canvas.create_child("Count_Btn");
    button.set_local_position({0.0f, -200.0f, 0.0f});
    button.set_size({600.0f, 200.0f});
    button.add_component<Image>().color = Color{60, 140, 80, 255};
    // The handler outlives this function, so it keeps a handle and looks the counter up on each
    // press; if the object or its DemoCounter is gone, the press does nothing.
    ObjectRef counter_ref = counter.ref();
    button.add_component<Button>().on_click([counter_ref] {
        if (SceneObject* o = counter_ref.get())
            if (auto* c = o->get_component<DemoCounter>()) c->add_one();
    });

    SceneObject& caption = button.create_child("Btn_Text");
    caption.set_size({600.0f, 200.0f});
    auto& caption_label = caption.add_component<Label>();
    caption_label.text = "Press me";
    caption_label.font_size = 80.0f;
}

}  // namespace nr
