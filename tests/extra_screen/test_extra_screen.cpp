// The game built with one more screen, added by one builder file and one line of the screen
// list (compiled in for this test only): it is built in its place among the screens, opens from
// its menu button over the menu, and closes with the back key and with its Back button, like the
// shipped screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/main_scene.hpp"
#include "content/whole_scene.hpp"
#include "extended_game_assets.hpp"
#include "game/shell/game_manager.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

class ExtraScreen : public test::WholeScene {
protected:
    ExtraScreen() : WholeScene(3) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("nr_extra_screen_" + std::to_string(::getpid()));
        test::write_extended_game_assets(dir);
        build_main_scene(scene, Assets{dir});
        frames(2);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void back_key() {
        services.input().back_pressed = true;
        frames(1);
    }
    bool shown(const std::string& suffix) { return one(suffix).active_in_hierarchy(); }
    const ScreenStack& screens() { return main_scene_controllers(scene).game_manager.screens(); }

    std::filesystem::path dir;
};

TEST_F(ExtraScreen, IsBuiltInItsPlaceInTheListHidden) {
    const SceneObject& canvas = one("Canvas");
    std::vector<std::string> order;
    for (int i = 0; i < canvas.child_count(); ++i) order.push_back(canvas.child(i)->name());
    // After the match screen, before the notices that cover every screen (the ad layer comes
    // with the shell extras, after the screens).
    const std::vector<std::string> expected{"Menu",      "Select_Map_UI", "Ingame", "Extra_Test_Screen",
                                            "Exit_Back", "Save_Warning",  "Ads"};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(shown("Extra_Test_Screen"));
    EXPECT_TRUE(shown("Menu"));
    EXPECT_TRUE(screens().at_root());
}

TEST_F(ExtraScreen, OpensOverTheMenuAndClosesWithTheBackKeyOrItsBackButton) {
    for (const char* way : {"back key", "Back button"}) {
        SCOPED_TRACE(way);
        press("Menu/Extra_Test_Btn");
        EXPECT_TRUE(shown("Extra_Test_Screen"));
        EXPECT_FALSE(shown("Menu"));
        EXPECT_EQ(screens().top(), ObjectRef(&one("Extra_Test_Screen")));

        if (std::string(way) == "back key")
            back_key();
        else
            press("Extra_Test_Screen/Extra_Back_Btn");
        EXPECT_FALSE(shown("Extra_Test_Screen"));
        EXPECT_TRUE(shown("Menu"));
        EXPECT_TRUE(screens().at_root());
        // The step back to the menu is not the menu's own first back press: no exit notice yet.
        EXPECT_FALSE(shown("Exit_Back"));
        EXPECT_FALSE(services.quit_requested());
    }
    // Back on the menu the back key keeps its menu rules: the notice first.
    back_key();
    EXPECT_TRUE(shown("Exit_Back"));
    EXPECT_FALSE(services.quit_requested());
}

}  // namespace
