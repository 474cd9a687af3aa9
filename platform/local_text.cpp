#include "platform/local_text.hpp"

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
    scene.walk([](SceneObject& o) {
        if (LocalText* t = o.get_component<LocalText>()) t->apply();
        return true;
    });
}

}  // namespace nr
