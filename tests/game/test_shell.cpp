/*
 * Plays the game's shell through its buttons and back key: start-up, new game, load, map
 * selection, leaving and language. Each test builds its own scene, writes the saved settings it
 * needs, and only then starts play, since the saved-game flag and the system language are read at
 * start-up. It then presses buttons or sets the back flag, runs frames, and compares the visible
 * screens with the stored settings. Both sides matter, because a screen can look right while the
 * saved game was changed wrongly. Frame lengths are chosen so that the timed notices fall on exact
 * frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.hpp"

namespace {

using nr::SceneObject;
using nr::test::MatchScene;

// Relies on the buttons being laid out in map order, so that child i belongs to map i.
SceneObject* map_button(MatchScene& m, int i) { return m.map_parents->child(i); }

}  // namespace

TEST(GameManager, StartUpLaysOutTheScreensAndReadsTheSavedGameFlag) {
    for (int load : {0, 1}) {
        MatchScene m;
        m.settings.set_int("load", load);
        m.play();
        EXPECT_EQ(m.gm->Load, load);
        EXPECT_TRUE(m.menu->active_self());
        EXPECT_FALSE(m.select_map_ui->active_self());
        EXPECT_FALSE(m.ingame->active_self());
        for (SceneObject* screen : {m.menu, m.select_map_ui, m.ingame})
            EXPECT_EQ(screen->local_position(), (nr::Vec3{0, 0, 0})) << screen->name();
        // The pool is filled at start-up, before a match is opened, whether or not there is a
        // saved game.
        EXPECT_EQ(m.pool->Monster_OP.size(), 100u);
    }
}

TEST(GameManager, TwoScenesSideBySideKeepTheirOwnMatches) {
    MatchScene a(1), b(2);
    a.play_new_game();
    b.play_new_game();
    a.im->Click_Start();
    // Only `a` gets frames here, and only its wave was started; `b` has to stay untouched by
    // either.
    a.frames(120, 1.0f / 60);  // two seconds: monsters walk in a only
    EXPECT_TRUE(a.im->attack);
    EXPECT_FALSE(b.im->attack);
    EXPECT_FALSE(a.im->Monster_List.empty());
    EXPECT_TRUE(b.im->Monster_List.empty());
    // Compares addresses, so a monster taken from the other scene's pool would be caught.
    for (nr::ObjectRef r : a.im->Monster_List) EXPECT_EQ(&r.get()->scene(), &a.scene);

    // A kill pays the match its monster walks in, and only that one.
    SceneObject& m = *a.im->Monster_List.front().get();
    const int money_b = b.im->Money;
    MatchScene::unit(m).Get_Money();
    // 400 is the money of a new match and 7 the pay for this monster.
    EXPECT_EQ(a.im->Money, 400 + 7);
    EXPECT_EQ(b.im->Money, money_b);
    EXPECT_EQ(b.settings.get_int("money", -1), 400);

    // The back key of one scene leaves only its own match screen.
    b.services.input().back_pressed = true;
    b.frames(1, 1.0f / 60);
    EXPECT_FALSE(b.ingame->active_self());
    EXPECT_TRUE(a.ingame->active_self());
}

TEST(GameManager, LoadWithoutASavedGameShowsTheNoticeForOneSecond) {
    MatchScene m;
    m.play();
    m.press(m.menu->find("Load_Btn"));
    EXPECT_TRUE(m.warning_save_file->active_self());
    EXPECT_TRUE(m.menu->active_self());
    EXPECT_FALSE(m.ingame->active_self());
    // With the first press at 0 s, the second comes at 0.5 s. The notice still shows at 0.75 s and
    // goes at 1.0 s, when the first press's second is over.
    m.frames(2, 0.25f);
    m.press(m.menu->find("Load_Btn"));  // again within the second
    m.frames(1, 0.25f);
    EXPECT_TRUE(m.warning_save_file->active_self());
    m.frames(1, 0.25f);  // the first call hides it early
    EXPECT_FALSE(m.warning_save_file->active_self());
    // Runs on to 2.0 s, past the 1.5 s at which the second press's own second ends, to check that
    // the notice stays hidden.
    m.frames(4, 0.25f);
    EXPECT_FALSE(m.warning_save_file->active_self());
    EXPECT_TRUE(m.menu->active_self());
}

TEST(GameManager, LoadResumesTheSavedMatchAndALostOneOnTheDefeat) {
    // An ordinary life, the exact limit and a value below it: a saved match counts as lost from 0
    // downwards, not only at 0.
    for (int life : {55, 0, -7}) {
        SCOPED_TRACE(life);
        MatchScene m;
        m.settings.set_int("load", 1);
        m.settings.set_int("gamelevel", 2);
        m.settings.set_int("current_level", 9);
        m.settings.set_int("life", life);
        m.play();
        m.press(m.menu->find("Load_Btn"));
        EXPECT_FALSE(m.menu->active_self());
        EXPECT_TRUE(m.ingame->active_self());
        EXPECT_TRUE(m.roads[2]->active_self());
        EXPECT_EQ(m.im->Current_Level, 9);
        // The match screen opens in every row; a lost match differs only in having the defeat
        // dialog over it.
        EXPECT_EQ(m.fail_game_ui->active_self(), life <= 0);
    }
}

TEST(GameManager, NewGameOpensTheMapSelectionOrWarnsFirst) {
    {
        SCOPED_TRACE("no saved game");
        MatchScene m;
        m.play();
        // Counting the keys catches any new key that opening the map selection might write,
        // whatever its name.
        const std::size_t keys = m.settings.size();
        m.press(m.menu->find("New_Game_Btn"));
        EXPECT_FALSE(m.menu->active_self());
        EXPECT_TRUE(m.select_map_ui->active_self());
        EXPECT_FALSE(m.warning->active_self());
        EXPECT_EQ(m.settings.size(), keys);  // nothing written yet
    }
    {
        SCOPED_TRACE("saved game");
        MatchScene m;
        m.settings.set_int("load", 1);
        m.settings.set_int("money", 5000);
        m.play();
        m.press(m.menu->find("New_Game_Btn"));
        EXPECT_TRUE(m.warning->active_self());
        EXPECT_TRUE(m.menu->active_self());
        EXPECT_FALSE(m.select_map_ui->active_self());
        // The warning alone changes nothing: the old money is there until OK is pressed.
        EXPECT_EQ(m.settings.get_int("money", -1), 5000);
        m.press(m.warning->find("Panel/OK_Btn"));
        EXPECT_FALSE(m.warning->active_self());
        EXPECT_FALSE(m.menu->active_self());
        EXPECT_TRUE(m.select_map_ui->active_self());
        EXPECT_EQ(m.settings.get_int("money", -1), 400);  // the saved game was reset
        EXPECT_EQ(m.settings.get_int("load", -1), 1);     // but is still there
        EXPECT_EQ(m.gm->Load, 1);
    }
}

TEST(GameManager, StartOnTheChosenMapMakesAFreshSavedGame) {
    for (int map : {-1, 0, 5}) {  // -1: no map button pressed since installation
        SCOPED_TRACE(map);
        MatchScene m;
        m.unlock_every_kind();
        // Leftovers without a "load" flag: no warning appears, yet the match has to start from 400
        // money and level 1, not from these values.
        m.settings.set_int("money", 9000);
        m.settings.set_int("current_level", 20);
        m.play();
        m.press(m.menu->find("New_Game_Btn"));
        if (map >= 0) m.press(map_button(m, map));
        m.press(m.select_map_ui->find("Game_Start_Btn"));
        // With no map ever chosen, the match is played on map 0.
        const int played = map < 0 ? 0 : map;
        EXPECT_FALSE(m.select_map_ui->active_self());
        EXPECT_TRUE(m.ingame->active_self());
        EXPECT_TRUE(m.roads[static_cast<std::size_t>(played)]->active_self());
        // The default is 0 as well, so in the first row a missing key and a stored 0 both pass.
        EXPECT_EQ(m.settings.get_int("gamelevel", 0), played);
        EXPECT_EQ(m.gm->Load, 1);
        EXPECT_EQ(m.settings.get_int("load", -1), 1);
        EXPECT_EQ(m.im->Current_Level, 1);
        EXPECT_EQ(m.im->Money, 400);
        EXPECT_EQ(m.im->Life, 100);
    }
}

TEST(SelectMap, ThePressedButtonStoresItsMapAndIsTheOnlyLightLabel) {
    MatchScene m;
    m.unlock_every_kind();
    m.play();
    m.gm->New_Game();
    // Every press is followed by a look at all nine labels, so the label lit before, such as 3
    // after pressing 8, has to be dark again.
    for (int pressed : {3, 8, 0}) {
        m.press(map_button(m, pressed));
        EXPECT_EQ(m.settings.get_int("gamelevel", -1), pressed);
        for (int i = 0; i < 9; ++i) {
            nr::Color c = map_button(m, i)->child(0)->get_component<nr::Label>()->color;
            EXPECT_EQ(c, i == pressed ? (nr::Color{244, 244, 244, 255}) : (nr::Color{35, 32, 32, 255}))
                << "pressed " << pressed << ", label " << i;
        }
    }
}

TEST(SelectMap, LeavingWithoutStartingPutsTheMapNumberBack) {
    struct Row {
        const char* name;
        bool saved_game;  // opens through the warning
        int stored_before;
        // -1 means that no map button is pressed.
        int pressed;
        bool start;  // leave by the start button instead of the back key
        // Pressing a map stores it at once, and the back key has to undo that. In the first row 5
        // becomes 3 on the press and 5 again on leaving; only the start button keeps the 3.
        int stored_after;
    };
    const Row rows[] = {
        {"new game, map 3 pressed, back key", false, 5, 3, false, 5},
        {"warning OK, map 7 pressed, back key", true, 2, 7, false, 2},
        {"new game, map 3 pressed, started", false, 5, 3, true, 3},
        {"nothing pressed, back key", false, 6, -1, false, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        m.unlock_every_kind();
        m.settings.set_int("load", r.saved_game ? 1 : 0);
        m.settings.set_int("gamelevel", r.stored_before);
        m.play();
        m.press(m.menu->find("New_Game_Btn"));
        // OK resets the saved game before the selection opens, yet the second row still expects
        // the old map 2 after leaving.
        if (r.saved_game) m.press(m.warning->find("Panel/OK_Btn"));
        ASSERT_TRUE(m.select_map_ui->active_self());
        if (r.pressed >= 0) m.press(map_button(m, r.pressed));
        if (r.start) {
            m.press(m.select_map_ui->find("Game_Start_Btn"));
        } else {
            m.services.input().back_pressed = true;
            m.frames(1, 0.1f);
            EXPECT_TRUE(m.menu->active_self());
        }
        EXPECT_EQ(m.settings.get_int("gamelevel", -1), r.stored_after);
        // A resume plays the saved match on that map.
        m.gm->Load = 1;
        // The started row still has its match screen on. Switching it off gives each row the same
        // starting point, so the road checked below is the one Load_Game opens.
        m.ingame->set_active(false);
        m.gm->Load_Game();
        EXPECT_TRUE(m.roads[static_cast<std::size_t>(r.stored_after)]->active_self());
    }
}

TEST(Exit, BackKeyTable) {
    enum class Screen { Menu, SelectMap, IngameIdle, IngameWave };
    struct Row {
        const char* name;
        Screen screen;
        // At 0.125 s a frame, presses at 0 and 12 are 1.5 s apart, and presses at 0 and 20 are 2.5
        // s apart.
        std::vector<int> presses;  // frame numbers of back presses, 0.125 s frames
        int frames;
        bool quits;
        // In the second row the notice from frame 0 has gone after 2 s, so the press at frame 20
        // shows it anew instead of quitting. After a quit request it stays shown.
        bool notice_at_end;
        Screen at_end;
    };
    const Row rows[] = {
        {"menu: two presses 1.5 s apart quit", Screen::Menu, {0, 12}, 14, true, true, Screen::Menu},
        {"menu: two presses 2.5 s apart do not", Screen::Menu, {0, 20}, 22, false, true, Screen::Menu},
        {"menu: the notice goes after 2 s", Screen::Menu, {0}, 17, false, false, Screen::Menu},
        {"map selection: back to the menu, no notice", Screen::SelectMap, {0}, 2, false, false, Screen::Menu},
        {"map selection: the second press shows the notice", Screen::SelectMap, {0, 4}, 6, false, true, Screen::Menu},
        {"map selection: a third within 2 s quits", Screen::SelectMap, {0, 4, 8}, 10, true, true, Screen::Menu},
        {"match between waves: back to the menu", Screen::IngameIdle, {0}, 2, false, false, Screen::Menu},
        {"match during a wave: nothing", Screen::IngameWave, {0, 2}, 4, false, false, Screen::IngameWave},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        m.play();
        // The screens are reached in the order a player would take: the map selection, then the
        // match, then its wave. Each condition therefore also holds for the screens further on.
        if (r.screen != Screen::Menu) m.gm->New_Game();
        if (r.screen == Screen::IngameIdle || r.screen == Screen::IngameWave) m.gm->Game_Start_Btn();
        if (r.screen == Screen::IngameWave) m.im->Click_Start();
        for (int f = 0; f < r.frames; ++f) {
            // The flag is set just before the frame of the press. One press must count once, as
            // the single-press menu row shows by not quitting.
            for (int p : r.presses)
                if (p == f) m.services.input().back_pressed = true;
            m.frames(1, 0.125f);
        }
        EXPECT_EQ(m.services.quit_requested(), r.quits);
        EXPECT_EQ(m.exit_back->active_self(), r.notice_at_end);
        const bool in_menu = r.at_end == Screen::Menu;
        EXPECT_EQ(m.menu->active_self(), in_menu);
        // The rows end only in the menu or in a running wave, so these comparisons cover each
        // possible end.
        EXPECT_EQ(m.ingame->active_self(), r.at_end == Screen::IngameWave);
        EXPECT_FALSE(m.select_map_ui->active_self());
    }
}

TEST(Exit, TheNoticeCountsOnlyWhileShown) {
    MatchScene m;
    m.play();
    m.frames(40, 0.125f);  // 5 s without the notice
    EXPECT_FLOAT_EQ(m.exit->count, 0.0f);
    m.services.input().back_pressed = true;
    m.frames(1, 0.125f);
    // The frame that shows the notice already counts towards its 2 s.
    EXPECT_FLOAT_EQ(m.exit->count, 0.125f);
    // These make 15 frames, or 1.875 s, with the notice still up. The sixteenth reaches 2.0 s,
    // hides it and sets the count back to 0. Multiples of 0.125 are exact in a float, so the limit
    // is met without rounding.
    m.frames(14, 0.125f);
    EXPECT_TRUE(m.exit_back->active_self());
    m.frames(1, 0.125f);
    EXPECT_FALSE(m.exit_back->active_self());
    EXPECT_FLOAT_EQ(m.exit->count, 0.0f);
}

TEST(Language, StartsInTheSystemLanguageAndSwitches) {
    // The order is that of the scene's text labels, and the index is also the number in the
    // language keys, as in "eng5" for the last entry.
    const std::vector<std::string> english = {
        "Press Back one more time to exit the game!",
        "Warning",
        "There is already a game in progress.\n\nWhen you start a new game, the old data is deleted.",
        "Save file not found.",
        "Do you want to try again at the current level?",
        "Please select a place to install.",
    };
    const std::vector<std::string> korean = {
        "한번 더 누르면 종료합니다.",
        "경고",
        "이미 저장된 게임이 있습니다.\n\n새 게임을 시작하면 저장된 게임은 삭제됩니다.",
        "저장된 게임이 없습니다.",
        "현재 레벨에 다시 도전하시겠습니까?",
        "설치할 자리를 선택해 주세요.",
    };
    struct Row {
        const char* system;
        bool korean;
    };
    // "ko-KR" counts as Korean but "kok" does not, so comparing only the first two letters would
    // be wrong. Languages other than Korean start in English.
    for (const Row& r : {Row{"ko", true}, Row{"ko-KR", true}, Row{"en", false}, Row{"ja", false}, Row{"fr", false},
                         Row{"kok", false}}) {
        SCOPED_TRACE(r.system);
        MatchScene m;
        m.services.input().system_language = r.system;
        m.play();
        // Reads the labels afresh on every call, so the same helper serves before and after each
        // switch.
        auto shown = [&] {
            std::vector<std::string> t;
            for (nr::Label* l : m.texts) t.push_back(l->text);
            return t;
        };
        EXPECT_EQ(shown(), r.korean ? korean : english);
        // The button names the language now shown, not the one a press would switch to.
        EXPECT_EQ(m.lan_button->text, r.korean ? "KOR" : "ENG");
        m.press(m.menu->find("Language_Btn"));
        EXPECT_EQ(shown(), r.korean ? english : korean);
        EXPECT_EQ(m.lan_button->text, r.korean ? "ENG" : "KOR");
        m.press(m.menu->find("Language_Btn"));
        EXPECT_EQ(shown(), r.korean ? korean : english);
        EXPECT_EQ(m.lan_button->text, r.korean ? "KOR" : "ENG");
        // Six texts in two languages make 12 entries; switching back and forth must not add or
        // lose any.
        EXPECT_EQ(m.lang->language.size(), 12u);
        EXPECT_EQ(m.lang->language.at("kor2"), korean[2]);
        EXPECT_EQ(m.lang->language.at("eng5"), english[5]);
    }
}
