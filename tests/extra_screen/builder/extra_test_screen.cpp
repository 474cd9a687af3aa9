// A throwaway screen, compiled into the test build of the game only: this file and its line in
// content/screen_list.inc are all it takes. It uses texts the game already has, so no text
// table changes either.
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "game/shell/game_manager.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void build_extra_test_screen(SceneParts& p) {
    Game_Manager* gm = p.game_manager;
    SceneObject& screen = make_node(*p.canvas, "Extra_Test_Screen");
    make_image(screen, "Background", "Image/UI/Background", Size{1080.0f, 1920.0f}, Pos{});
    make_label(screen, "Title", "Extra", Size{900.0f, 100.0f}, Pos{0.0f, 700.0f},
               {.size = 72.0f, .color = palette::gold, .outline = true});
    button_of(make_button(screen, "Extra_Back_Btn", "button.back", "Image/UI/Button_Blue", Size{440.0f, 150.0f},
                          Pos{0.0f, -790.0f}, 58.0f))
        .on_click([gm] { gm->go_back(); });
    screen.set_active(false);

    // Its opener, on the main menu.
    const ObjectRef ref = screen.ref();
    SceneObject& open = make_button(*p.menu, "Extra_Test_Btn", "", "Image/UI/Button_Blue", Size{260.0f, 130.0f},
                                    Pos{0.0f, -420.0f});
    make_label(open, "Text", "Extra", Size{230.0f, 110.0f}, Pos{0.0f, 4.0f}, {.size = 52.0f, .outline = true});
    button_of(open).on_click([gm, ref] { gm->open_screen(ref); });
}

}  // namespace nr
