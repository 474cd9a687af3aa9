#include "content/save_warning.hpp"

#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/label.hpp"
#include "platform/scene_services.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {
// Over everything else, the exit notice and the video included.
constexpr int kWarningLayer = layer::top + 1;
}  // namespace

std::string save_warning_text(const std::string& problem) {
    return "Progress cannot be saved: " + problem +
           "\n\xEC\xA7\x84\xED\x96\x89 \xEC\x83\x81\xED\x99\xA9\xEC\x9D\x84 \xEC\xA0\x80\xEC\x9E\xA5\xED\x95\xA0 "
           "\xEC\x88\x98 \xEC\x97\x86\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4";  // "progress cannot be saved"
}

void SaveWarning::update(float /*dt*/) {
    SceneObject* o = notice.get();
    if (!o) return;
    // Saving works and the notice is hidden, as shown last: nothing to copy or compare.
    if (shown_.empty() && !o->active_self() && !services().settings().has_save_problem()) return;
    const std::string problem = services().settings().save_problem();
    if (problem == shown_ && o->active_self() == !problem.empty()) return;
    shown_ = problem;
    if (Label* label = o->get_component<Label>(); label && !problem.empty()) label->text = save_warning_text(problem);
    o->set_active(!problem.empty());
}

// The hidden notice `Save_Warning` on the canvas, drawn over every screen, and its watcher.
void build_save_warning(SceneParts& parts) {
    SceneObject& canvas = *parts.canvas;
    SceneObject& n = make_toast(canvas, "Save_Warning", Size{1020.0f, 190.0f}, Pos{0.0f, 640.0f});
    auto& text = n.add_component<Label>();
    text.font_size = 36.0f;
    text.color = palette::danger;
    set_draw_layer(n, kWarningLayer);
    n.set_active(false);
    canvas.add_component<SaveWarning>().notice = n.ref();
}

}  // namespace nr
