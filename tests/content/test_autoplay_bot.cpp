// The autoplay bot as a player: it builds with its money through the building buttons, stays with
// the kinds it is allowed, accepts the unlock offer and spends the stat point on the stat screen,
// and reports what it does in lines of a fixed form.
#include "content/autoplay_bot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content/main_scene.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/progress/tower_stat.hpp"
#include "platform/image.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

const std::filesystem::path assets_dir{NR_ASSETS_DIR};
constexpr float frame_time = 1.0f / 60.0f;
// Far more frames than 40 waves need; a bot that stops answering ends the test instead of hanging it.
constexpr int frame_limit = 60 * 60 * 60;

// One match played by the bot on a fresh store.
struct BotMatch {
    BotMatch(unsigned seed, int map, int waves, int max_kind) : scene(settings, seed), runner(scene.runner) {
        build_main_scene(scene, Assets{assets_dir});
        bot = make_autoplay_bot(scene, map, waves, out, max_kind);
    }
    // Plays until the bot is done or `until` holds before a frame.
    template <class Stop>
    void play(Stop until) {
        for (int f = 0; f < frame_limit && !bot->done(); ++f) {
            if (f > 0 && until()) return;
            bot->before_frame();
            if (bot->done()) return;
            runner.frame(frame_time);
        }
    }
    void play() {
        play([] { return false; });
    }
    Ingame_Manager& im() const { return main_scene_controllers(scene).ingame_manager; }
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }
    int level() const { return im().Current_Level; }

    MemorySettings settings;
    test::SceneHolder scene;
    Runner& runner;
    std::ostringstream out;
    std::unique_ptr<AutoplayBot> bot;
};

const std::regex wave_line(R"(wave (\d+) sent (\d+) killed (\d+) leaked (\d+) life (-?\d+) money (-?\d+))");
const std::regex build_line(R"(build (\w+ Tower) on place (\d+))");
const std::regex sell_line(R"(sell (\w+ Tower) on place (\d+))");
const std::regex buy_line(R"(buy place (\d+))");
const std::regex unlock_line(R"(unlock (\w+ Tower))");
const std::regex upgrade_line(R"(upgrade (\w+ Tower) ([123]))");
const std::regex defeat_line(R"(defeat wave \d+ sent \d+ killed \d+ leaked \d+ life -?\d+ money -?\d+)");
const std::regex summary_line(
    R"(summary waves \d+ level (\d+) sent \d+ killed \d+ leaked \d+ life -?\d+ money -?\d+ defeats [012] result (waves done|defeated|stalled))");

// Every line has one of the promised forms, the summary comes last, the waves are numbered one
// after the other (a retried wave again), and each wave's monsters are killed or leaked.
void expect_promised_lines(const std::vector<std::string>& lines) {
    ASSERT_FALSE(lines.empty());
    int next_wave = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        std::smatch m;
        if (std::regex_match(l, m, wave_line)) {
            EXPECT_EQ(std::stoi(m[1]), next_wave) << l;
            EXPECT_EQ(std::stoi(m[3]) + std::stoi(m[4]), std::stoi(m[2])) << l;
            ++next_wave;
        } else if (std::regex_match(l, summary_line)) {
            EXPECT_EQ(i, lines.size() - 1) << "the summary is the last line";
        } else if (l.rfind("retry at level ", 0) == 0) {
            // The defeated wave is played again under its own number.
            next_wave = std::stoi(l.substr(15));
        } else {
            EXPECT_TRUE(std::regex_match(l, build_line) || std::regex_match(l, sell_line) ||
                        std::regex_match(l, buy_line) || std::regex_match(l, unlock_line) ||
                        std::regex_match(l, upgrade_line) || std::regex_match(l, defeat_line) || l == "giving up")
                << l;
        }
    }
    EXPECT_TRUE(std::regex_match(lines.back(), summary_line)) << lines.back();
}

// What the lines say stands on the map matches the map: the last build on a place, unless sold
// after it, and every place said bought shows the bought look.
void expect_lines_match_the_map(const BotMatch& match) {
    std::map<int, std::string> standing;
    std::vector<int> bought;
    for (const std::string& l : match.lines()) {
        std::smatch m;
        if (std::regex_match(l, m, build_line)) standing[std::stoi(m[2])] = m[1];
        if (std::regex_match(l, m, sell_line)) {
            EXPECT_EQ(standing[std::stoi(m[2])], m[1].str()) << l;
            standing.erase(std::stoi(m[2]));
        }
        if (std::regex_match(l, m, buy_line)) bought.push_back(std::stoi(m[1]));
    }
    SceneObject* places = match.im().Current_Tower_Parents.get();
    ASSERT_NE(places, nullptr);
    int towers = 0;
    for (int i = 0; i < places->child_count(); ++i) {
        SceneObject* place = places->child(i);
        auto said = standing.find(i);
        if (place->child_count() == 0) {
            EXPECT_EQ(said, standing.end()) << "place " << i << " is empty";
            continue;
        }
        ++towers;
        ASSERT_NE(said, standing.end()) << "place " << i << " has an unreported tower";
        EXPECT_EQ(place->child(0)->name(), said->second) << "place " << i;
    }
    EXPECT_EQ(towers, static_cast<int>(standing.size()));
    EXPECT_GT(towers, 0);
    for (int i : bought) {
        const Image* look = places->child(i)->get_component<Image>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->picture, match.im().UnRock_Image) << "place " << i;
    }
}

class WoodAndStone : public ::testing::TestWithParam<unsigned> {};

// With only wood and stone towers, 40 waves on map 0 reach level 20 or more.
TEST_P(WoodAndStone, ReachLevel20On40WavesOfMap0) {
    BotMatch match(GetParam(), 0, 40, 2);
    match.play();
    ASSERT_TRUE(match.bot->done()) << match.out.str();
    std::smatch m;
    const std::string last = match.lines().back();
    ASSERT_TRUE(std::regex_match(last, m, summary_line)) << last;
    EXPECT_GE(std::stoi(m[1]), 20) << match.out.str();
    EXPECT_EQ(std::stoi(m[1]), match.level());

    // Only the two kinds it was allowed, though the snow tower was unlocked on the way.
    for (const std::string& l : match.lines()) {
        if (!std::regex_match(l, m, build_line)) continue;
        EXPECT_TRUE(m[1] == "Wood Tower" || m[1] == "Stone Tower") << l;
    }
    EXPECT_NE(match.out.str().find("unlock Snow Tower\n"), std::string::npos);

    expect_promised_lines(match.lines());
    expect_lines_match_the_map(match);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WoodAndStone, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// Level 10 on map 0 offers the snow tower: the bot takes it, and between waves leaves the match
// for the stat screen, spends the point and resumes the stored match with its towers.
TEST(AutoplayBot, AcceptsTheUnlockAndSpendsThePointOnTheStatScreen) {
    BotMatch match(1, 0, 40, 2);
    match.play([&] { return match.level() >= 10; });
    ASSERT_EQ(match.level(), 10) << match.out.str();
    EXPECT_EQ(match.settings.get_int(keys::unlock[0], 0), 0) << "not offered before level 10";
    EXPECT_EQ(match.settings.get_int(keys::stat_point, 0), 0);

    // Through the wave of level 10 and the break after it.
    match.play([&] { return match.level() >= 11 && match.im().attack; });
    ASSERT_EQ(match.level(), 11) << match.out.str();
    EXPECT_EQ(match.settings.get_int(keys::unlock[0], 0), 1) << "the offer was accepted";
    EXPECT_EQ(match.settings.get_int(keys::stat_point, 1), 0) << "the point was spent";
    ASSERT_NE(match.im().Tower_Stat, nullptr);
    EXPECT_EQ(match.im().Tower_Stat->Stat_Point, 0);

    // The point went to a kind the bot builds, and the catalogue carries the new power.
    const std::string out = match.out.str();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(\nupgrade (\w+ Tower) 1\n)"))) << out;
    const std::string kind = m[1];
    ASSERT_TRUE(kind == "Wood Tower" || kind == "Stone Tower") << kind;
    EXPECT_EQ(match.settings.get_int(keys::upgrade_count(kind), 0), 1);
    const bool wood = kind == "Wood Tower";
    EXPECT_EQ(match.settings.get_int(wood ? "wood_power" : "stone_power", 0), wood ? 20 : 50);
    EXPECT_EQ(match.im().Tower_List[wood ? 0 : 1].Power(), wood ? 80 : 400);
    EXPECT_LT(out.find("unlock Snow Tower\n"), out.find("upgrade "));

    // Back in the match on Auto, with every tower it had built.
    EXPECT_TRUE(match.im().Ingame.get()->active_in_hierarchy());
    EXPECT_TRUE(match.im().auto_);
    expect_lines_match_the_map(match);

    // And it plays on.
    match.play([&] { return match.level() >= 13; });
    EXPECT_EQ(match.level(), 13) << match.out.str();
}

// The bot counts the road's monsters by who is on it, not by where they stand in the list: the
// same match with the list turned round mid-wave (no one sent or removed) reports the same lines.
// Kinds that never read the list's order (wood, stone), so the game itself plays the same.
TEST(AutoplayBot, CountsTheRoadWhateverTheListsOrder) {
    BotMatch plain(1, 0, 12, 2);
    BotMatch turned(1, 0, 12, 2);
    plain.play();
    int turns = 0;
    turned.play([&] {
        std::vector<ObjectRef>& road = turned.im().Monster_List;
        // Once in each wave, the first time two or more are on the road.
        if (turned.level() > turns && road.size() >= 2) {
            std::reverse(road.begin(), road.end());
            ++turns;
        }
        return false;
    });
    ASSERT_TRUE(plain.bot->done());
    ASSERT_TRUE(turned.bot->done());
    EXPECT_GE(turns, 2) << turned.out.str();
    EXPECT_EQ(turned.lines(), plain.lines());
    expect_promised_lines(turned.lines());
}

// A bot held to fewer kinds builds those and no others.
TEST(AutoplayBot, BuildsOnlyTheKindsItIsAllowed) {
    struct Row {
        int max_kind;
        std::vector<std::string> seen;
    };
    for (Row row : {Row{1, {"Wood Tower"}}, Row{2, {"Wood Tower", "Stone Tower"}}}) {
        BotMatch match(3, 0, 12, row.max_kind);
        match.play();
        ASSERT_TRUE(match.bot->done());
        std::vector<std::string> built;
        std::smatch m;
        for (const std::string& l : match.lines())
            if (std::regex_match(l, m, build_line) && std::find(built.begin(), built.end(), m[1]) == built.end())
                built.push_back(m[1]);
        std::sort(built.begin(), built.end());
        std::sort(row.seen.begin(), row.seen.end());
        EXPECT_EQ(built, row.seen) << "max_kind " << row.max_kind << "\n" << match.out.str();
    }
}

// Before the first wave its 400 go where a tower reaches the most road per coin, a place's price
// counted in: on map 0 the two open places inside the first bends, then the "N" place between
// the second and third stretch (10 for the place, 100 for the tower).
TEST(AutoplayBot, FirstBuildsReachTheMostRoadPerCoin) {
    BotMatch match(1, 0, 1, AutoplayBot::all_kinds);
    match.play([&] { return match.im().attack; });
    const std::vector<std::string> expected{"build Wood Tower on place 3", "build Wood Tower on place 2",
                                            "buy place 13", "build Wood Tower on place 13"};
    EXPECT_EQ(match.lines(), expected);
    EXPECT_EQ(match.im().Money, 90);
    EXPECT_EQ(match.settings.get_int(keys::money, 0), 90);
    expect_lines_match_the_map(match);
}

// Cheapest first: until its first replacement every tower is the cheapest open kind (wood); the
// value bot, on the same map, builds stone too.
TEST(AutoplayBot, CheapestFirstFillsThePlacesWithTheCheapestKind) {
    std::map<BotStrategy, std::vector<std::string>> built, all;
    for (BotStrategy strategy : {BotStrategy::CheapestFirst, BotStrategy::BestValue}) {
        MemorySettings settings;
        test::SceneHolder scene(settings, 4);
        Runner& runner = scene.runner;
        build_main_scene(scene, Assets{assets_dir});
        std::ostringstream out;
        auto bot = make_autoplay_bot(scene, 0, 25, out, AutoplayBot::all_kinds, strategy);
        for (int f = 0; f < frame_limit && !bot->done(); ++f) {
            bot->before_frame();
            runner.frame(frame_time);
        }
        std::istringstream in(out.str());
        bool sold = false;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, sell_line)) sold = true;
            if (!std::regex_match(line, m, build_line)) continue;
            all[strategy].push_back(m[1]);
            if (!sold) built[strategy].push_back(m[1]);
        }
    }
    ASSERT_GT(built[BotStrategy::CheapestFirst].size(), 5u);
    for (const std::string& kind : built[BotStrategy::CheapestFirst]) EXPECT_EQ(kind, "Wood Tower");
    EXPECT_NE(std::find(all[BotStrategy::BestValue].begin(), all[BotStrategy::BestValue].end(), "Stone Tower"),
              all[BotStrategy::BestValue].end());
}


// A stone tower on every place of map 0 and no money: nothing gains, and the bot's searches find
// nothing while the money stays. Given money, the money tower (open here) is worth more than a
// stone one: the next search must weigh it and put it in a stone tower's place.
TEST(AutoplayBot, BuysTheMoneyTowerOnceTheMoneyMakesItWorthMore) {
    BotMatch match(1, 0, 2, AutoplayBot::all_kinds);
    while (match.scene.services.frame() < 2) {
        match.bot->before_frame();
        match.runner.frame(frame_time);
    }
    // The bot has started its new game: that match is replaced by a stored one, loaded as Load_Btn does.
    Settings& s = match.settings;
    s.set_int(keys::load, 1);
    s.set_int(keys::gamelevel, 0);
    s.set_int(keys::current_level, 30);
    s.set_int(keys::life, 1'000'000);
    s.set_int(keys::money, 0);
    s.set_int(row_of(TowerKind::Money).unlock_key, 1);
    SceneObject* places = match.scene.find_all_by_suffix("Easy0_Tower").at(0);
    int bought = 0;
    for (int i = 0; i < places->child_count(); ++i) {
        const std::string& n = places->child(i)->name();
        if (n == "X") continue;
        if (n == "R" || n == "N") s.set_int(keys::place(++bought), i);
        s.set_int(keys::tower(i, row_of(TowerKind::Stone).name), i);
    }
    s.set_int(keys::unrock_count, bought);
    match.im().GameStart();

    // A few frames with no money: no buy.
    for (int f = 0; f < 5; ++f) {
        match.bot->before_frame();
        match.runner.frame(frame_time);
    }
    std::smatch m;
    for (const std::string& l : match.lines()) EXPECT_FALSE(std::regex_match(l, m, build_line)) << match.out.str();

    match.im().Money = 1'000'000;
    match.play([&] { return match.out.str().find("build ") != std::string::npos; });
    EXPECT_NE(match.out.str().find("sell Stone Tower on place "), std::string::npos) << match.out.str();
    EXPECT_NE(match.out.str().find("build Money Tower on place "), std::string::npos) << match.out.str();
}

// The bot chooses its map before the first frame. A saved match on another map goes with that
// choice, as the warning's OK takes it before any map is chosen: whatever the store holds between
// the bot's start and its first presses is a match that agrees with its map.
TEST(AutoplayBot, ChoosingAnotherMapTakesTheSavedMatchWithIt) {
    const std::string stone_on_4 = keys::tower(4, "Stone Tower");
    for (int chosen : {0, 5}) {
        SCOPED_TRACE("bot on map " + std::to_string(chosen));
        MemorySettings settings;
        // A match saved on map 5: a tower on its place 4, a bought place, a later level.
        settings.set_int(keys::load, 1);
        settings.set_int(keys::gamelevel, 5);
        settings.set_int(keys::current_level, 7);
        settings.set_int(keys::unrock_count, 1);
        settings.set_int(stone_on_4, 4);
        test::SceneHolder scene(settings, 1);
        build_main_scene(scene, Assets{assets_dir});
        std::ostringstream out;
        auto bot = make_autoplay_bot(scene, chosen, 1, out, 2);
        EXPECT_EQ(settings.get_int(keys::gamelevel), chosen);
        if (chosen == 5) {
            // Its own map: nothing is written before its presses (they start a new match).
            EXPECT_EQ(settings.get_int(stone_on_4), 4);
            EXPECT_EQ(settings.get_int(keys::current_level), 7);
        } else {
            EXPECT_EQ(settings.get_int(stone_on_4), keys::no_tower);
            EXPECT_EQ(settings.get_int(keys::unrock_count), 0);
            EXPECT_EQ(settings.get_int(keys::current_level), 1);
        }
    }
}

}  // namespace
