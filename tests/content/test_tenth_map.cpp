// A tenth map added the way a contributor adds one: one more map file and one more line in
// maps.json (here in a temporary assets folder), played through the real buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/main_scene.hpp"
#include "content/map_file.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/button.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;
namespace fs = std::filesystem;

const fs::path shipped_maps = fs::path(NR_ASSETS_DIR) / "maps";

// A temporary assets folder holding the shipped maps plus `extra` more, "Extra0" ..., each a copy of
// Easy1 under its own name that offers no kind, listed after them.
class TenthMapAssets {
public:
    explicit TenthMapAssets(int extra = 1) {
        // Its own folder: other test processes (and other checkouts) may run at the same time.
        dir_ = fs::temp_directory_path() / ("nr_tenth_map_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "maps");
        fs::copy(fs::path(NR_ASSETS_DIR) / "text", dir_ / "text");
        nlohmann::json list;
        for (const std::string& file : read_map_list(shipped_maps)) {
            fs::copy_file(shipped_maps / file, dir_ / "maps" / file);
            list["maps"].push_back(file);
        }
        std::ifstream in(shipped_maps / "Easy1.json");
        const nlohmann::json easy1 = nlohmann::json::parse(in);
        for (int i = 0; i < extra; ++i) {
            nlohmann::json map = easy1;
            const std::string name = "Extra" + std::to_string(i);
            map["name"] = name;
            map.erase("unlock");
            std::ofstream(dir_ / "maps" / (name + ".json")) << map.dump(2);
            list["maps"].push_back(name + ".json");
        }
        std::ofstream(dir_ / "maps" / "maps.json") << list.dump(2);
    }
    ~TenthMapAssets() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// One run of the game on the temporary assets over a store that outlives it.
struct Game {
    explicit Game(Settings& settings, const fs::path& assets) : scene(settings, 3), runner(scene.runner) {
        build_main_scene(scene, Assets{assets});
        frames(2);
    }
    SceneObject& one(const std::string& suffix) {
        auto found = scene.find_all_by_suffix(suffix);
        if (found.size() != 1) throw std::runtime_error("no unique " + suffix);
        return *found.front();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner.frame(1.0f / 60.0f);
    }
    bool press(const std::string& suffix) {
        const bool pressed = scene.press(one(suffix));
        frames(1);
        return pressed;
    }
    bool shown(const std::string& suffix) { return one(suffix).active_in_hierarchy(); }
    Ingame_Manager& im() { return *one("Ingame_Manager").get_component<Ingame_Manager>(); }

    test::SceneHolder scene;
    Runner& runner;
};

TEST(TenthMap, IsPlayedThroughTheMapButtonsAndResumed) {
    TenthMapAssets assets;
    MemorySettings settings;
    // The ninth map's kind is unlocked, which opens the tenth map.
    settings.set_int(keys::unlock.back(), 1);
    {
        Game g(settings, assets.dir());
        ASSERT_EQ(g.im().map_count(), 10);
        EXPECT_EQ(g.one("Map_Parents").child_count(), 10);

        ASSERT_TRUE(g.press("New_Game_Btn"));
        ASSERT_TRUE(g.shown("Select_Map_UI"));
        // Nine cards a page: the tenth is on the second page.
        EXPECT_TRUE(g.shown("Map_Parents/Map0"));
        EXPECT_FALSE(g.shown("Map_Parents/Map9"));
        EXPECT_EQ(g.one("Page_Text").get_component<Label>()->text, "1 / 2");
        ASSERT_TRUE(g.press("Next_Page_Btn"));
        EXPECT_FALSE(g.shown("Map_Parents/Map0"));
        ASSERT_TRUE(g.shown("Map_Parents/Map9"));
        EXPECT_EQ(g.one("Page_Text").get_component<Label>()->text, "2 / 2");
        // Titled by its difficulty and place among those maps; offering nothing, it shows no goal.
        EXPECT_EQ(g.one("Map9/Name").get_component<Label>()->text, "Easy 4");
        EXPECT_EQ(g.one("Map9/Info/Goal").get_component<Label>()->text, "");

        ASSERT_TRUE(g.press("Map_Parents/Map9"));
        EXPECT_EQ(settings.get_int(keys::gamelevel, -1), 9);
        ASSERT_TRUE(g.press("Game_Start_Btn"));
        ASSERT_TRUE(g.shown("Ingame"));
        EXPECT_TRUE(g.shown("Ingame/Extra0_Road"));
        EXPECT_TRUE(g.shown("Ingame/Extra0_Tower"));
        EXPECT_FALSE(g.shown("Ingame/Easy1_Road"));
        EXPECT_EQ(g.im().Current_Road_Parents.get(), &g.one("Ingame/Extra0_Road"));

        // One wave, start to end: the level goes up and is stored.
        ASSERT_TRUE(g.press("Start_Btn"));
        ASSERT_TRUE(g.im().attack);
        for (int i = 0; i < 60 * 600 && settings.get_int(keys::current_level, 0) < 2; ++i) g.frames(1);
        EXPECT_EQ(settings.get_int(keys::current_level, 0), 2);
        // With no tower built, the wave walked this map's road to its end.
        EXPECT_EQ(settings.get_int(keys::life, 0), 100 - 11);
        // No map offers a kind here, so no offer opened.
        EXPECT_FALSE(g.shown("UnRock_Tower_UI"));
    }
    // A new run over the same store resumes the match on the tenth map.
    Game again(settings, assets.dir());
    ASSERT_TRUE(again.press("Load_Btn"));
    ASSERT_TRUE(again.shown("Ingame"));
    EXPECT_TRUE(again.shown("Ingame/Extra0_Road"));
    EXPECT_FALSE(again.shown("Ingame/Easy0_Road"));
    EXPECT_EQ(again.one("Current_Level_Text").get_component<Label>()->text, "Lv 2");
}

TEST(TenthMap, AStoredMapNumberBeyondTheListPlaysMapZero) {
    TenthMapAssets assets;
    MemorySettings settings;
    settings.set_int(keys::load, 1);
    settings.set_int(keys::gamelevel, 10);  // one past the tenth map
    Game g(settings, assets.dir());
    ASSERT_TRUE(g.press("Load_Btn"));
    EXPECT_TRUE(g.shown("Ingame/Easy0_Road"));
    EXPECT_FALSE(g.shown("Ingame/Extra0_Road"));
}

// The last shipped map's unlock opens the tenth; a map that offers nothing opens the next one as
// soon as it is open itself, so maps after it are never out of reach.
TEST(TenthMap, OpensWithTheNinthMapsUnlockAndOpensTheNext) {
    TenthMapAssets assets(2);
    auto open = [](Game& g, int map) {
        return g.one("Map_Parents/Map" + std::to_string(map)).get_component<Button>()->interactable;
    };
    {
        MemorySettings settings;
        Game g(settings, assets.dir());
        EXPECT_FALSE(open(g, 9));
        EXPECT_FALSE(open(g, 10));
    }
    MemorySettings settings;
    settings.set_int(keys::unlock.back(), 1);
    Game g(settings, assets.dir());
    EXPECT_TRUE(open(g, 9));
    EXPECT_TRUE(open(g, 10));
    EXPECT_FALSE(open(g, 1)) << "the first map's kind is still locked";
}

}  // namespace
