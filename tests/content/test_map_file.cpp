/*
 * Exercises the JSON map loader, first on the shipped assets and then on small documents built in
 * memory. The shipped maps are found through read_map_list, loaded one by one, checked for layout
 * and summed into averages per difficulty, which must rank in order. For the rest, doc() joins a
 * road, a place list and a name into a document that parse_map accepts, and tables of broken
 * variants must each raise a MapFileError whose text starts with the file name and the field at
 * fault. The tests share only constants and helpers, so they can run in any order; the one that
 * writes files uses a temporary folder of its own.
 */
#include "content/map_file.hpp"
#include "game/data/saved_keys.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using nr::MapData;
using nr::MapFileError;

// The name goes in without its extension, so "Easy0" becomes assets/maps/Easy0.json under the
// source folder. The path does not depend on the working directory the test is started from.
std::filesystem::path map_path(std::string_view name) {
    return std::filesystem::path(NR_SOURCE_DIR) / "assets" / "maps" / (std::string(name) + ".json");
}

// Gap between two axis-aligned rectangles given by centre and size; 0 when they touch or overlap.
double gap(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
    // Two rectangles clear each other on an axis once their centres are further apart than half
    // the sum of their sizes. A 120 wide place at x -100 and a 100 wide piece at x 100 give 200 -
    // 110 = 90.
    const double dx = std::max(0.0, std::abs(ax - bx) - (aw + bw) / 2);
    const double dy = std::max(0.0, std::abs(ay - by) - (ah + bh) / 2);
    // The larger axis gap counts, not the diagonal: being clear on one axis is enough to be apart,
    // so 90 across and 0 down is still 90.
    return std::max(dx, dy);
}

// Start points, waypoints and the end are bare points without a size; whatever else stands in the
// road list counts as a paved rectangle.
bool is_piece(const nr::MapPiece& p) { return p.name != "S" && p.name != "SS" && p.name != "B" && p.name != "BB"; }

// The zero defaults matter: operator[] on the map creates an entry on first use, and each map then
// adds a third of its own figures.
struct Difficulty {
    double length = 0, places = 0, dear_share = 0; // averages over its three maps
};

TEST(MapFile, ShippedMapsLoadAndGetHarderByDifficulty) {
    const std::vector<std::string> expected{"Easy0",   "Easy1", "Easy2", "Normal0", "Normal1",
                                            "Normal2", "Hard0", "Hard1", "Hard2"};
    const std::vector<std::string> listed = nr::read_map_list(map_path("Easy0").parent_path());
    // Fatal on purpose, because the loop below indexes expected with positions from listed.
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i], expected[i] + ".json");

    std::map<std::string, Difficulty> by_difficulty;
    for (std::size_t m = 0; m < expected.size(); ++m) {
        const std::string_view name = expected[m];
        SCOPED_TRACE(std::string(name));
        MapData map;
        // The map is declared outside the macro so that it outlives the macro's own block. A
        // failed load ends the test here, since every later check reads the map.
        ASSERT_NO_THROW(map = nr::load_map_file(map_path(name)));
        EXPECT_EQ(map.name, name);
        // Each names its difficulty and offers the next locked kind, ten levels further each map.
        EXPECT_EQ(map.difficulty, name.substr(0, name.size() - 1));
        // Must hold before the next lines look up the row of the offered kind.
        ASSERT_TRUE(map.unlock.offers());
        // The index m ties the order of the expected maps to the order of the unlock keys:
        // reordering either one alone fails here. The level follows the same index, from 10 for
        // Easy0 to 90 for Hard2.
        EXPECT_EQ(nr::row_of(map.unlock.kind).unlock_key, nr::keys::unlock[m]);
        EXPECT_EQ(map.unlock.level, 10 * static_cast<int>(m + 1));
        EXPECT_EQ(map.road.front().name, "S");
        EXPECT_EQ(map.road.back().name, "BB");
        // These bounds are tighter than the loader's own, which accepts 1 to 100 places.
        EXPECT_GE(map.places.size(), 12u);
        EXPECT_LE(map.places.size(), 40u);

        std::map<std::string, int> kinds;
        // Reading a kind that never occurred creates it with count 0, so the checks below need no
        // lookup guard.
        for (const auto& p : map.places) ++kinds[p.name];
        EXPECT_GE(kinds[""], 1) << "a new player needs an open place to build on at once";
        EXPECT_GE(kinds["X"], 1);
        EXPECT_GT(kinds["R"] + kinds["N"], kinds["X"] + kinds[""]) << "mostly places to buy";

        // Places stand clear of the road and of each other, so every one can be told apart and pressed.
        for (std::size_t i = 0; i < map.places.size(); ++i) {
            const auto& a = map.places[i];
            for (const auto& piece : map.road) {
                if (is_piece(piece)) {
                    // A place is a square of 120 by 120 around its centre. The loader itself lets
                    // places touch the road, so this margin of 10 is a stricter demand on the
                    // shipped maps alone.
                    EXPECT_GE(gap(a.x, a.y, 120, 120, piece.x, piece.y, piece.w, piece.h), 10) << "places[" << i << "]";
                }
            }
            // Stopping at i compares each pair once and never a place with itself.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_GE(gap(a.x, a.y, 120, 120, map.places[j].x, map.places[j].y, 120, 120), 10)
                    << "places[" << i << "] and places[" << j << "]";
            }
        }

        const std::string difficulty(name.substr(0, name.size() - 1));
        Difficulty& d = by_difficulty[difficulty];
        d.length += nr::map_path_length(map) / 3;
        d.places += double(map.places.size()) / 3;
        // The share counts "R" among "R" and "N" only, leaving open and "X" places out. With 6 "R"
        // and 12 "N" it is 1/3, and this map adds 1/9. The cast keeps the division from being done
        // in integers.
        d.dear_share += double(kinds["R"]) / (kinds["R"] + kinds["N"]) / 3;
    }
    const Difficulty easy = by_difficulty["Easy"], normal = by_difficulty["Normal"], hard = by_difficulty["Hard"];
    // Only the averages must rank strictly; a single map may still be longer or shorter than one
    // of a neighbouring difficulty.
    EXPECT_GT(easy.length, normal.length);
    EXPECT_GT(normal.length, hard.length);
    EXPECT_GT(easy.places, normal.places);
    EXPECT_GT(normal.places, hard.places);
    EXPECT_LT(easy.dear_share, normal.dear_share);
    EXPECT_LT(normal.dear_share, hard.dear_share);
    EXPECT_GT(hard.dear_share, 0.5) << "hard maps have more \"R\" than \"N\" places";
}

// S (-300,500) -> B (100,500) -> BB (100,100), an "H" and a "V" piece, four places beside it.
const std::string good_road = R"([
  {"name": "S", "x": -300, "y": 500},
  {"name": "H", "x": -100, "y": 500, "w": 500, "h": 100},
  {"name": "B", "x": 100, "y": 500},
  {"name": "V", "x": 100, "y": 300, "w": 100, "h": 500},
  {"name": "BB", "x": 100, "y": 100}])";
// One place of each accepted kind, all clear of the road: the "V" piece spans x 50 to 150, while
// the nearest places end at x -40 and begin at x 240.
const std::string good_places = R"([
  {"name": "R", "x": -300, "y": 300}, {"name": "N", "x": 300, "y": 300},
  {"name": "", "x": -100, "y": 300}, {"name": "X", "x": 300, "y": 500}])";

// The result starts with the opening brace, so callers add further members with insert(1, ...);
// such text must end in a comma. The name has to match the file name handed to parse_map, which is
// why "T0" goes with "T0.json".
std::string doc(const std::string& road = good_road, const std::string& places = good_places,
                const std::string& name = "T0") {
    return R"({"name": ")" + name + R"(", "road": )" + road + R"(, "places": )" + places + "}";
}

TEST(MapFile, ReadsEveryChildInOrder) {
    // The extra member "later" is unknown to the loader and must be skipped, nested values
    // included, without disturbing the rest.
    const MapData map = nr::parse_map(doc(good_road, good_places).insert(1, R"("later": {"key": [1]}, )"), "T0.json");
    EXPECT_EQ(map.name, "T0");
    ASSERT_EQ(map.road.size(), 5u);
    const std::vector<std::string> names{"S", "H", "B", "V", "BB"};
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(map.road[i].name, names[i]);
    EXPECT_FLOAT_EQ(map.road[3].x, 100);
    EXPECT_FLOAT_EQ(map.road[3].y, 300);
    // Width and height differ in this piece, so reading them the wrong way round would show.
    EXPECT_FLOAT_EQ(map.road[3].w, 100);
    EXPECT_FLOAT_EQ(map.road[3].h, 500);
    // A waypoint gives no size in the document and must come out with width 0.
    EXPECT_EQ(map.road[0].w, 0);
    ASSERT_EQ(map.places.size(), 4u);
    EXPECT_EQ(map.places[2].name, "");
    EXPECT_FLOAT_EQ(map.places[1].x, 300);
    // The path runs through the points, not the pieces: 400 from S to B and 400 from B to BB. The
    // pieces are longer, 500 each, since they reach 50 past both ends of their stretch.
    EXPECT_FLOAT_EQ(nr::map_path_length(map), 800);
}

TEST(MapFile, PlacesMayTouchTheRoadAndEachOther) {
    // Right under the "H" piece (bottom at y 450) and edge to edge with each other.
    const MapData map = nr::parse_map(
        doc(good_road, R"([{"name": "R", "x": -300, "y": 390}, {"name": "N", "x": -180, "y": 390}])"), "T0.json");
    // Both places span y 330 to 450, ending exactly where the "H" piece begins, and they share the
    // edge x = -240. Equality must count as touching, not as an overlap.
    EXPECT_EQ(map.places.size(), 2u);
}

// The places all lie on the same spot. With a count of 101 the document is therefore wrong in two
// ways, and the table expects the count to be reported, so that check has to run before the
// overlap check.
std::string places_json(int count) {
    std::string s = "[";
    for (int i = 0; i < count; ++i) s += std::string(i ? "," : "") + R"({"name": "N", "x": -400, "y": -400})";
    return s + "]";
}

// One row of the rejection table. The text is a whole document; the field must match exactly,
// while the reason may be just a part of the message.
struct BadCase {
    const char* label;
    std::string text;
    const char* field;  // expected after "T0.json: "
    const char* reason; // expected somewhere after the field
};

TEST(MapFile, RejectsMalformedDocumentsNamingFieldAndReason) {
    const std::string S = R"({"name": "S", "x": -300, "y": 500})";
    const std::string H = R"({"name": "H", "x": -100, "y": 500, "w": 500, "h": 100})";
    const std::string B = R"({"name": "B", "x": 100, "y": 500})";
    const std::string V = R"({"name": "V", "x": 100, "y": 300, "w": 100, "h": 500})";
    const std::string BB = R"({"name": "BB", "x": 100, "y": 100})";
    // Joins the children into a JSON array. A size above 1 means something already follows the
    // bracket, so the comma comes before every child but the first.
    auto road = [](std::initializer_list<std::string> children) {
        std::string s = "[";
        for (const auto& c : children) s += (s.size() > 1 ? "," : "") + c;
        return s + "]";
    };
    // Field indexes count all road entries, pieces included, so a step from B to BB is blamed on
    // road[4] against road[2]. Some numbers behind the rows: the "V" piece at y 350 with height
    // 400 covers y 150 to 550 and leaves 100 to 150 bare; places at (-300, 300) and (-250, 250)
    // are 50 apart on both axes, less than their size of 120. The overflowing 1e999 fails while
    // the JSON is being read, so it is reported under "json" rather than road[0].x.
    const std::vector<BadCase> cases{
        {"bad JSON", doc().substr(0, 40), "json", "unexpected end of input"},
        {"not an object", "[1, 2]", "document", "expected an object"},
        {"missing road", R"({"name": "T0", "places": [{"name": "", "x": 0, "y": 0}]})", "road", "missing"},
        {"road of wrong type", doc("{}"), "road", "expected an array"},
        {"wrong name", doc(good_road, good_places, "Easy1"), "name", "expected \"T0\""},
        {"text for a number", doc(road({R"({"name": "S", "x": "-300", "y": 500})", H, B, V, BB})), "road[0].x",
         "expected a number"},
        {"number overflow", doc(road({R"({"name": "S", "x": 1e999, "y": 500})", H, B, V, BB})), "json",
         "number overflow parsing '1e999' at line 1"},
        {"off the canvas", doc(road({S, H, B, V, R"({"name": "BB", "x": 100, "y": -1000})"})), "road[4].y",
         "outside the canvas"},
        {"under the panels", doc(road({S, H, B, R"({"name": "V", "x": 100, "y": 0, "w": 100, "h": 1100})", BB})),
         "road[3]", "the piece (x 50..150, y -550..550) reaches outside the map area"},
        {"no S", doc(road({R"({"name": "SS", "x": -300, "y": 500})", H, B, V, BB})), "road", "no start point \"S\""},
        {"S after a waypoint", doc(road({H, B, S, V, BB})), "road[1].name",
         "the waypoint \"B\" comes before the first start point \"S\" (road[2])"},
        {"B after BB", doc(road({S, H, B, V, BB, B})), "road[5].name", "after the end \"BB\""},
        {"two BB", doc(road({S, H, B, V, BB, BB})), "road[5].name", "a second end \"BB\""},
        {"no BB", doc(road({S, H, B, V})), "road", "no end \"BB\""},
        {"no B", doc(road({S, H, R"({"name": "BB", "x": 100, "y": 500})"})), "road", "no waypoint \"B\""},
        {"no piece for the laser", doc(road({S, B, BB})), "road", "a laser tower could never lie on the road"},
        {"piece without size", doc(road({S, R"({"name": "H", "x": -100, "y": 500})", B, V, BB})), "road[1].w",
         "missing: the road piece \"H\" needs a size"},
        {"piece of no height", doc(road({S, H, B, R"({"name": "V", "x": 100, "y": 300, "w": 100, "h": 0})", BB})),
         "road[3].h", "needs a positive size"},
        {"point with a size", doc(road({S, H, R"({"name": "B", "x": 100, "y": 500, "w": 10})", V, BB})), "road[2].w",
         "has no size"},
        {"diagonal step", doc(road({S, H, B, V, R"({"name": "BB", "x": 0, "y": 100})"})), "road[4]",
         "not in line with road[2]"},
        {"unpaved stretch", doc(road({S, H, B, R"({"name": "V", "x": 100, "y": 350, "w": 100, "h": 400})", BB})),
         "road[4]", "vertical stretch from road[2] (100, 500) to (100, 100) is not paved"},
        {"piece off the path", doc(road({S, H, B, V, BB, R"({"name": "V", "x": 400, "y": 0, "w": 100, "h": 200})"})),
         "road[5]", "lies on no vertical stretch"},
        {"place on the road", doc(good_road, R"([{"name": "R", "x": 100, "y": 200}])"), "places[0]",
         "overlaps the road piece road[3]"},
        {"places overlapping", doc(good_road, R"([{"name": "R", "x": -300, "y": 300}, {"name": "N", "x": -250, "y": 250}])"),
         "places[1]", "overlaps places[0]"},
        {"place off the map area", doc(good_road, R"([{"name": "N", "x": 500, "y": 0}])"), "places[0]",
         "outside the map area"},
        {"unknown place kind", doc(good_road, R"([{"name": "Q", "x": -300, "y": 300}])"), "places[0].name",
         "expected \"R\", \"N\", \"X\" or \"\""},
        {"no places", doc(good_road, "[]"), "places", "expected 1 to 100 places, got 0"},
        {"101 places", doc(good_road, places_json(101)), "places", "expected 1 to 100 places, got 101"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            nr::parse_map(c.text, "T0.json");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const MapFileError& e) {
            const std::string what = e.what();
            // The closing colon makes the field exact: a message about "road[4]" does not pass for
            // "road".
            const std::string head = std::string("T0.json: ") + c.field + ": ";
            EXPECT_EQ(what.substr(0, head.size()), head) << what;
            // The search starts behind the head, so a reason cannot be matched by words in the
            // file name or the field.
            EXPECT_NE(what.find(c.reason, head.size()), std::string::npos) << what;
        }
    }
    // Counterpart to the row with 101 places: the same road and spot with one place must load,
    // which shows that the count alone caused that rejection.
    EXPECT_NO_THROW(nr::parse_map(doc(good_road, places_json(1)), "T0.json")) << "the table's base document is valid";
}

TEST(MapFile, MissingFileIsAMapFileError) {
    try {
        nr::load_map_file(map_path("NoSuchMap"));
        ADD_FAILURE() << "loaded a missing file";
    } catch (const MapFileError& e) {
        const std::string what = e.what();
        // rfind with position 0 looks only at the start of the text, so this is a prefix test.
        // What follows "cannot open" is left free, since it may differ between machines.
        EXPECT_EQ(what.rfind("NoSuchMap.json: file: cannot open ", 0), 0u) << what;
    }
}

// The difficulty and the unlock: both may be left out (no title colour, no kind offered).
TEST(MapFile, ReadsTheDifficultyAndTheUnlock) {
    const MapData plain = nr::parse_map(doc(), "T0.json");
    EXPECT_EQ(plain.difficulty, "");
    EXPECT_FALSE(plain.unlock.offers());

    // The added members land right behind the opening brace, ahead of the name, so the loader may
    // not rely on their order.
    const std::string both = doc().insert(1, R"("difficulty": "Hard", "unlock": {"kind": "laser", "level": 40}, )");
    const MapData map = nr::parse_map(both, "T0.json");
    EXPECT_EQ(map.difficulty, "Hard");
    ASSERT_TRUE(map.unlock.offers());
    EXPECT_EQ(map.unlock.kind, nr::TowerKind::Laser);
    EXPECT_EQ(map.unlock.level, 40);

    // An explicit null means the same as leaving the member out.
    EXPECT_FALSE(nr::parse_map(doc().insert(1, R"("unlock": null, )"), "T0.json").unlock.offers());

    // Hides the struct of the same name above inside this test. Here a row holds only the member
    // to insert, not a whole document.
    struct BadCase {
        const char* label;
        const char* member;
        const char* field;
        const char* reason;
    };
    // Each member ends in a comma because the name follows it. Level 1 is refused since the
    // accepted range starts at 2, and "wood" is a real kind that still cannot be offered, being
    // open from the start.
    const BadCase cases[] = {
        {"unknown difficulty", R"("difficulty": "Medium", )", "difficulty", "expected \"Easy\", \"Normal\" or \"Hard\""},
        {"difficulty not text", R"("difficulty": 2, )", "difficulty", "expected a string"},
        {"unlock not an object", R"("unlock": "snow", )", "unlock", "expected an object or null"},
        {"unknown kind", R"("unlock": {"kind": "ice", "level": 10}, )", "unlock.kind", "no tower kind has the key \"ice\""},
        {"kind open from the start", R"("unlock": {"kind": "wood", "level": 10}, )", "unlock.kind",
         "open from the start"},
        {"no level", R"("unlock": {"kind": "snow"}, )", "unlock.level", "missing"},
        {"level not whole", R"("unlock": {"kind": "snow", "level": 10.5}, )", "unlock.level", "expected a whole number"},
        {"level never reached", R"("unlock": {"kind": "snow", "level": 1}, )", "unlock.level",
         "expected a level from 2 to 1000000"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            nr::parse_map(doc().insert(1, c.member), "T0.json");
            ADD_FAILURE() << "accepted";
        } catch (const MapFileError& e) {
            const std::string what = e.what();
            const std::string head = std::string("T0.json: ") + c.field + ": ";
            EXPECT_EQ(what.substr(0, head.size()), head) << what;
            EXPECT_NE(what.find(c.reason, head.size()), std::string::npos) << what;
        }
    }
}

// The list of maps: plain .json names in the maps folder, each once, in play order.
TEST(MapFile, MapListNamesPlainFilesOnce) {
    // Its own folder: other test processes (and other checkouts) may run at the same time.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nr_map_list_test_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left; a folder that does not
    // exist is no error here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the text is on file before
    // the next read. Opening it also empties the file, so each call replaces the previous list.
    auto write = [&](const std::string& text) { std::ofstream(dir / "maps.json") << text; };

    // Out of alphabetical order on purpose: the list's own order must survive. Neither file exists
    // in the folder, so reading the list must not open the maps it names.
    write(R"({"maps": ["B.json", "A.json"]})");
    EXPECT_EQ(nr::read_map_list(dir), (std::vector<std::string>{"B.json", "A.json"}));

    struct BadCase {
        const char* label;
        const char* text;
        const char* field;
        const char* reason;
    };
    // Entries must be bare file names, so anything with a folder in it is refused, as is ".json"
    // with nothing before the dot. For a name listed twice the second entry is blamed, hence
    // maps[1].
    const BadCase cases[] = {
        {"not JSON", "{maps", "json", "not a JSON document"},
        {"no list", R"({"files": []})", "maps", "missing"},
        {"empty list", R"({"maps": []})", "maps", "at least one map file"},
        {"a number", R"({"maps": ["A.json", 3]})", "maps[1]", "expected a file name, got number"},
        {"a folder up", R"({"maps": ["../A.json"]})", "maps[0]", "expected the name of a .json file"},
        {"a sub-folder", R"({"maps": ["sub/A.json"]})", "maps[0]", "expected the name of a .json file"},
        {"hidden file", R"({"maps": [".json"]})", "maps[0]", "expected the name of a .json file"},
        {"not .json", R"({"maps": ["A.txt"]})", "maps[0]", "expected the name of a .json file"},
        {"listed twice", R"({"maps": ["A.json", "A.json"]})", "maps[1]", "\"A.json\" is listed twice"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Has to come before the read, as every row shares the one maps.json.
        write(c.text);
        try {
            nr::read_map_list(dir);
            ADD_FAILURE() << "accepted";
        } catch (const MapFileError& e) {
            const std::string what = e.what();
            const std::string head = std::string("maps.json: ") + c.field + ": ";
            EXPECT_EQ(what.substr(0, head.size()), head) << what;
            EXPECT_NE(what.find(c.reason, head.size()), std::string::npos) << what;
        }
    }

    // A listed map that is missing stops the load with that file's name.
    write(R"({"maps": ["Gone.json"]})");
    // The list itself is valid this time, so the failure comes from opening the map, and the
    // message must start with Gone.json rather than maps.json.
    try {
        nr::load_maps(dir);
        ADD_FAILURE() << "loaded a missing map";
    } catch (const MapFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Gone.json: file: cannot open ", 0), 0u) << e.what();
    }
    // With the list gone but the folder still there, the error must name maps.json itself.
    std::filesystem::remove(dir / "maps.json");
    try {
        nr::read_map_list(dir);
        ADD_FAILURE() << "read a missing list";
    } catch (const MapFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("maps.json: file: cannot open ", 0), 0u) << e.what();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
