#include "platform/local_text.hpp"

#include "platform/component_kinds.hpp"
#include "platform/label.hpp"
#include "platform/scene.hpp"

namespace nr {

void LocalText::apply() {
    if (Label* label = object().get_component<Label>()) {
        std::string want = scene().texts().format(key, args);
        if (label->text != want) label->text = std::move(want);
    }
}

std::string LocalText::text_in(std::string_view code) const { return scene().texts().format_in(code, key, args); }

void show_text(Label* label, std::string_view key, std::vector<std::string> args) {
    if (!label) return;
    SceneObject& o = label->object();
    LocalText* t = o.get_component<LocalText>();
    if (!t) t = &o.add_component<LocalText>();
    if (t->key != key) t->key = std::string(key);
    t->args = std::move(args);
    t->apply();
}

void relabel(Scene& scene) {
    // The first LocalText of each object, as get_component finds it; the type asked once per
    // kind of component, not at each of the pooled copies' components.
    ComponentKinds<LocalText> kinds;
    scene.walk([&kinds](SceneObject& o) {
        for (const auto& c : o.components())
            if (kinds.of(*c)) {
                static_cast<LocalText*>(c.get())->apply();
                break;
            }
        return true;
    });
}

}  // namespace nr
