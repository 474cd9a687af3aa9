/*
 * Turns a press on a map button into the stored map number and recolours the labels so that the
 * pressed one stands out.
 */
#include "game/shell/select_map.hpp"

#include <string>

#include "game/data/saved_keys.hpp"
#include "platform/label.hpp"
#include "platform/object_ref.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

void Select_Map::Click_Map() {
    SceneObject* buttons = Map_Parents.get();  // checked when the scene is built
    const SceneObject* pressed = selected_control().get();
    for (int i = 0; i < buttons->child_count(); ++i) {
        SceneObject* button = buttons->child(i);
        // The number comes from the pressed control's name, not its position. With nothing
        // selected the stored number stays.
        if (pressed && pressed->name() == "Map" + std::to_string(i))
            settings().set_int(keys::gamelevel, i);
        if (SceneObject* caption = button->child(0))
            if (auto* label = caption->get_component<Label>())
                label->color = pressed == button ? chosen_color : other_color;
    }
}

}  // namespace nr
