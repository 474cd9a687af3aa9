/*
 * Repaints the menu's load and new-game buttons whenever the game manager's Load flag turns zero
 * or non-zero, swapping their plates and dimming the load button while nothing is saved.
 */
#include "content/menu_choice_look.hpp"

#include "content/ui_kit.hpp"
#include "game/shell/game_manager.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"

namespace nr {

namespace {

// A dimmed plate and caption read as "there, but not the way in now".
constexpr Color dimmed{150, 150, 160, 255};
constexpr Color plain{255, 255, 255, 255};

void look(const ObjectRef& button, Picture plate, bool main) {
    SceneObject* b = button.get();
    if (!b) return;
    if (Image* img = b->get_component<Image>()) {
        img->picture = plate;
        img->color = main ? plain : dimmed;
    }
    if (SceneObject* t = b->find("Text"))
        if (Label* l = t->get_component<Label>()) l->color = main ? palette::text : palette::muted;
}

}  // namespace

void MenuChoiceLook::update(float /*dt*/) {
    if (!game_manager) return;
    const int saved = game_manager->Load != 0 ? 1 : 0;
    // shown_ starts at -1, which equals neither 0 nor 1, so the first update with a game manager
    // paints both buttons.
    if (saved == shown_) return;
    shown_ = saved;
    look(load_button, saved ? main_plate : second_plate, saved);
    look(new_button, saved ? second_plate : main_plate, true);
}

}  // namespace nr
