/*
 * Checks how GameStart rebuilds a match from the settings store: the map on show, its waypoints
 * and start points, the bought places, and the level, life and money with their labels. The usual
 * path is to build a MatchScene, write stored keys, call play() and then GameStart(), and compare
 * fields and scene objects with a table row. Keys go in before play() where start-up reads them
 * too, as it does the level. Several tests call GameStart() again on the same scene, because a
 * second restore has to replace the state of the first and not add to it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/saved_keys.hpp"
#include "match_fixture.hpp"

namespace {

using nr::SceneObject;
using nr::test::MatchScene;

// The outer loop runs over the children, so the result keeps the road's own order whatever the
// order of names. Names are compared whole: asking for "B" does not pick up "BB".
std::vector<nr::Vec3> positions_of(const SceneObject& road, std::initializer_list<const char*> names) {
    std::vector<nr::Vec3> out;
    for (SceneObject* c : road.children())
        for (const char* n : names)
            if (c->name() == n) out.push_back(c->local_position());
    return out;
}

}  // namespace

TEST(MapsAndRoads, OnlyTheStoredMapIsLaidOut) {
    // An empty stored value means the key is never written, which is a different case from a
    // stored 0. The name feeds SCOPED_TRACE, so a failure tells which row it came from.
    struct Row {
        const char* name;
        std::optional<int> stored;
        int map;
    };
    // Stored values 0 to 8 choose the map with that index. Values outside that range, here 9, -1
    // and 1000000, fall back to map 0, the same as an absent key.
    const Row rows[] = {
        {"absent", std::nullopt, 0}, {"0", 0, 0},       {"7", 7, 7},          {"8", 8, 8},
        {"9 plays map 0", 9, 0},     {"-1 plays map 0", -1, 0}, {"huge plays map 0", 1000000, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        if (r.stored) m.settings.set_int("gamelevel", *r.stored);
        m.play();
        m.im->GameStart();
        // Exactly one road and one set of tower places may be active, so the other eight maps are
        // checked to be hidden as well.
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(m.roads[static_cast<std::size_t>(i)]->active_self(), i == r.map) << i;
            EXPECT_EQ(m.places[static_cast<std::size_t>(i)]->active_self(), i == r.map) << i;
        }
        EXPECT_EQ(m.im->Current_Road_Parents, nr::ObjectRef(m.roads[static_cast<std::size_t>(r.map)]));
        EXPECT_EQ(m.im->Current_Tower_Parents, nr::ObjectRef(m.places[static_cast<std::size_t>(r.map)]));
        ASSERT_EQ(m.im->Road_Parents_List.size(), 9u);
        ASSERT_EQ(m.im->Tower_Place_Parents_List.size(), 9u);
        for (std::size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(m.im->Road_Parents_List[i], nr::ObjectRef(m.roads[i]));
            EXPECT_EQ(m.im->Tower_Place_Parents_List[i], nr::ObjectRef(m.places[i]));
        }
        // The fallback must not reach the store: a stored 9 plays map 0 and still reads 9
        // afterwards. The default -99 would show up if the key had vanished.
        if (r.stored) {
            EXPECT_EQ(m.settings.get_int("gamelevel", -99), *r.stored);  // read, not rewritten
        }
    }
}

TEST(MapsAndRoads, RoadGivesWaypointsAndStartPointsInChildOrder) {
    MatchScene m;
    m.play();
    m.im->GameStart();
    // "S", piece, "B", piece, "B", "H", "B", "BB": four waypoints, one start point.
    const std::vector<nr::Vec3> waypoints = {{-2000, 0, 0}, {-2000, 2000, 0}, {2000, 2000, 0}, {2000, 4000, 0}};
    EXPECT_EQ(m.im->BP_Transfrom, waypoints);
    EXPECT_EQ(m.im->Start_Transfrom, (std::vector<nr::Vec3>{{-4000, 0, 0}}));

    // Twice on the same map gives the same lists, not doubled ones.
    m.im->GameStart();
    EXPECT_EQ(m.im->BP_Transfrom, waypoints);
    EXPECT_EQ(m.im->Start_Transfrom.size(), 1u);
}

TEST(MapsAndRoads, AnotherMapReplacesTheListsAndMonstersStartAtTheFirstStartPoint) {
    // Map 4 with a road of two start points: "S", "B", "SS", "H", "BB".
    std::vector<nr::MapData> maps = nr::test::test_maps();
    // Names decide the role of an entry: "B" and "BB" give waypoints, "S" and "SS" give start
    // points, and "H" gives neither.
    maps.at(4).road = {{"S", 400, -500, 0, 0}, {"B", 400, 0, 0, 0}, {"SS", -400, -500, 0, 0},
                       {"H", 400, 250, 100, 100}, {"BB", 400, 500, 0, 0}};
    MatchScene m(1, maps);
    m.play();
    m.im->GameStart();
    // The key changes while map 0 is already laid out, so the second GameStart() has to read it
    // again and drop map 0's four waypoints.
    m.settings.set_int("gamelevel", 4);
    m.im->GameStart();
    const SceneObject& road = *m.roads[4];
    // Expected positions are read from the built road, so the test does not depend on how map data
    // is turned into local positions.
    EXPECT_EQ(m.im->BP_Transfrom, positions_of(road, {"B", "BB"}));
    EXPECT_EQ(m.im->BP_Transfrom.size(), 2u);
    // "S" and a later "SS": two start points, monsters appear at the "S".
    EXPECT_EQ(m.im->Start_Transfrom, positions_of(road, {"S", "SS"}));
    ASSERT_EQ(m.im->Start_Transfrom.size(), 2u);
    m.im->Click_Start();
    // A timer at 0 makes a send due on the next frame, and the zero-length frame leaves the new
    // monster no time to walk off its start point.
    m.im->time = 0.0f;
    m.frames(1, 0.0f);
    ASSERT_EQ(m.im->Monster_List.size(), 1u);
    EXPECT_EQ(m.im->Monster_List[0]->local_position(), road.find("S")->local_position());
}

TEST(Restore, BoughtPlacesFromTheStoredKeysWithinTheMap) {
    // read_count is the value expected in UnRock_Count, while bought holds the child indices that
    // end up open. The two can differ, since a counted key may hold an unusable or repeated index.
    struct Row {
        const char* name;
        std::optional<int> count;
        std::vector<std::pair<int, int>> place_keys;  // n -> place index
        int read_count;
        std::set<int> bought;
    };
    // Example: count 3 with places 40, -3 and 2 still reads as 3, but only place 2 is opened. With
    // count 2 and no place keys, both reads give 0, so place 0 is the only one opened.
    const Row rows[] = {
        {"none bought", std::nullopt, {}, 0, {}},
        {"two places", 2, {{1, 1}, {2, 3}}, 2, {1, 3}},
        {"a stale key above the count is ignored", 0, {{1, 2}, {3, 4}}, 0, {}},
        {"a count above the map's six places reads as six", 50, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}, 6,
         {0, 1, 2, 3, 4, 5}},
        {"indices the map does not have are skipped", 3, {{1, 40}, {2, -3}, {3, 2}}, 3, {2}},
        {"absent place keys read as place 0", 2, {}, 2, {0}},
        {"a negative count reads as none", -5, {{1, 1}}, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        if (r.count) m.settings.set_int("unrock_count", *r.count);
        for (auto [n, index] : r.place_keys) m.settings.set_int(nr::keys::place(n), index);
        m.play();
        // Each place gets the same known picture before the restore, so a place that GameStart()
        // leaves alone can be told from one it repaints.
        const nr::Picture untouched = m.services.resources().load_picture("Image/Place/Open");
        for (SceneObject* p : m.places[0]->children()) p->get_component<nr::Image>()->picture = untouched;
        m.im->GameStart();
        EXPECT_EQ(m.im->UnRock_Count, r.read_count);
        for (int i = 0; i < m.places[0]->child_count(); ++i) {
            const SceneObject& p = *m.places[0]->child(i);
            // Being bought wins over the name: a bought place shows the unrock picture even if it
            // is called "R" or "N". Other names keep the picture set above.
            nr::Picture want = untouched;
            if (r.bought.count(i))
                want = m.unrock;
            else if (p.name() == "R" || p.name() == "N")
                want = m.rock;
            EXPECT_EQ(p.get_component<nr::Image>()->picture, want) << "place " << i << " " << p.name();
        }
    }
}

TEST(Restore, LevelLifeAndMoneyAreReadAndShown) {
    // The playable level has a floor of 1 and a ceiling of INT_MAX - 10, because a wave holds
    // level + 10 monsters and that sum must fit in an int.
    struct Row {
        const char* name;
        std::optional<int> level;
        int plays;
    };
    const Row rows[] = {{"absent", std::nullopt, 1}, {"12", 12, 12}, {"0 plays as 1", 0, 1}, {"-5 plays as 1", -5, 1},
                        {"the largest int stays playable", 2147483647, 2147483647 - 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        if (r.level) m.settings.set_int("current_level", *r.level);
        m.settings.set_int("life", 37);
        m.settings.set_int("money", -20);
        m.play();
        EXPECT_EQ(m.im->Current_Level, r.plays);  // at start-up ...
        // These values are deliberately wrong, so the checks below cannot pass on what start-up
        // had already read.
        m.im->Current_Level = 999;
        m.im->Life = m.im->Money = 0;
        m.im->GameStart();  // ... and at the restore
        EXPECT_EQ(m.im->Current_Level, r.plays);
        EXPECT_EQ(m.level_text->text, "Lv " + std::to_string(r.plays));
        EXPECT_EQ(m.im->Life, 37);
        EXPECT_EQ(m.life_text->text, "37");
        EXPECT_EQ(m.im->Money, -20);
        EXPECT_EQ(m.money_text->text, "-20");
        m.im->Click_Start();  // L + 10 is still a number
        EXPECT_EQ(m.im->monster_Count, r.plays + 10);
    }
}

TEST(Restore, RemovesTheTowersOfTheLastRestoreAndResetsThePanels) {
    MatchScene m;
    m.play();
    m.im->GameStart();
    SceneObject& place = *m.places[0]->child(3);
    SceneObject& tower = m.create("Wood Tower", &place);
    // The reference turns false once the object is destroyed, which lets the test tell a tower
    // that is merely inactive from one that is gone.
    nr::ObjectRef tower_ref = &tower;
    // Panels and selection are put into the opposite of the state the restore should leave, so
    // each check needs a real change.
    m.tower_ui->set_active(false);
    m.tower_information_ui->set_active(true);
    m.unrock_ui->set_active(true);
    m.im->current_Place = &place;
    m.im->attack = true;
    m.im->monster_Count = 7;
    m.im->time = 0.3f;

    m.im->GameStart();
    EXPECT_TRUE(m.tower_ui->active_self());
    EXPECT_FALSE(m.tower_information_ui->active_self());
    EXPECT_FALSE(m.unrock_ui->active_self());
    EXPECT_FALSE(m.im->current_Place);
    // The wave state is not the restore's business.
    EXPECT_TRUE(m.im->attack);
    EXPECT_EQ(m.im->monster_Count, 7);
    EXPECT_FLOAT_EQ(m.im->time, 0.3f);
    // The old tower leaves its place at once (so the place is free for the rebuilt one) and is
    // removed for good at the end of the frame.
    EXPECT_EQ(place.child_count(), 0);
    ASSERT_TRUE(tower_ref);
    EXPECT_FALSE(tower_ref->active_self());
    // With attack off, the coming frame has no wave to run while it completes the removal.
    m.im->attack = false;
    m.frames(1, 0.0f);
    EXPECT_FALSE(tower_ref);
    EXPECT_EQ(place.child_count(), 0);
}
