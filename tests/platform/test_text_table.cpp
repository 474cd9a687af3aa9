/*
 * Checks the path of translated text from JSON language files into a TextTable, and from there to
 * labels in a scene. The file tests write small en and ko files and load them, expecting either a
 * usable table or an error that names the file at fault. The table tests fill a TextTable in code
 * to check missing keys and numbered places. The label tests switch the language of the scene's
 * own table, call relabel to refresh what is shown, and then look for words left untranslated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/debug_log.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/memory_settings.hpp"
#include "support/scene_holder.hpp"
#include "platform/text_table.hpp"
#include "platform/translation_check.hpp"

using namespace nr;

namespace {

// A folder of language files written by the test.
struct TextFiles : ::testing::Test {
    // Named after the running test, so tests of this fixture with different names do not share
    // files.
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("nr_texts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears files left by a run that ended before TearDown, which could otherwise be loaded
        // as this test's input.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a load reads it. An existing file is overwritten.
    void write(const std::string& code, const std::string& json) { std::ofstream(dir / (code + ".json")) << json; }
    // Gives the message of a TextTableError, or an empty string when the load succeeds. Other
    // exception types pass through and fail the test.
    std::string load_error() {
        try {
            TextTable::load(dir, {"en", "ko"});
        } catch (const TextTableError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TextFiles, BothLanguagesLoadAndTheFirstIsShown) {
    write("en", R"({"menu.load": "LOAD GAME", "stats.points": "Stat Point : {0}"})");
    write("ko", R"({"menu.load": "이어 하기", "stats.points": "능력치 포인트 : {0}"})");
    TextTable t = TextTable::load(dir, {"en", "ko"});
    EXPECT_EQ(t.language(), "en");
    EXPECT_EQ(t.text("menu.load"), "LOAD GAME");
    EXPECT_EQ(t.text_in("ko", "menu.load"), "이어 하기");
    EXPECT_EQ(t.format("stats.points", {"3"}), "Stat Point : 3");
    // Only growth is checked, so the version may rise by more than one on a switch.
    const unsigned before = t.version();
    EXPECT_TRUE(t.set_language("ko"));
    EXPECT_GT(t.version(), before);
    EXPECT_EQ(t.format("stats.points", {"3"}), "능력치 포인트 : 3");
    EXPECT_FALSE(t.set_language("fr")) << "a language the table lacks is refused";
    EXPECT_EQ(t.language(), "ko");
}

// The repeated "a" must not count as a key mismatch either: both files hold the same set, a and b.
TEST_F(TextFiles, OfTwoEqualKeysTheLastTextIsKept) {
    write("en", R"({"a": "first", "b": "B", "a": "second"})");
    write("ko", R"({"a": "가", "b": "나"})");
    const TextTable t = TextTable::load(dir, {"en", "ko"});
    EXPECT_EQ(t.text("a"), "second");
    EXPECT_EQ(t.text("b"), "B");
}

TEST_F(TextFiles, EveryBrokenFileIsAStartUpErrorNamingFileAndKey) {
    struct Case {
        const char* en;
        const char* ko;
        const char* says;
    };
    for (const Case& c : {
             Case{R"({"a": "A", "b": "B"})", R"({"a": "가"})", "ko.json: no text for \"b\""},
             Case{R"({"a": "A"})", R"({"a": "가", "typo": "x"})", "ko.json: \"typo\" is not a key of en.json"},
             Case{R"({"a": "A",})", R"({"a": "가"})", "en.json: not valid JSON"},
             Case{R"(["A"])", R"({"a": "가"})", "en.json: must be one object"},
             Case{R"({"a": 5})", R"({"a": "가"})", "en.json: the text of \"a\" is not a string"},
             Case{R"({"a": "A", "b": null})", R"({"a": "가"})", "en.json: the text of \"b\" is not a string"},
             Case{R"({"a": {"b": "B"}})", R"({"a": "가"})", "en.json: the text of \"a\" is not a string"},
             Case{R"({"a": ["A"]})", R"({"a": "가"})", "en.json: the text of \"a\" is not a string"},
             Case{R"({"a": "A", "": "B"})", R"({"a": "가"})", "en.json: a text has an empty key"},
             Case{R"("A")", R"({"a": "가"})", "en.json: must be one object"},
         }) {
        // Both files are rewritten for each case, so nothing carries over from the one before.
        write("en", c.en);
        write("ko", c.ko);
        const std::string what = load_error();
        EXPECT_NE(what.find(c.says), std::string::npos) << "got: " << what;
    }
    write("en", R"({"a": "A"})");
    // The loop leaves a ko.json behind, so it has to be deleted; en.json was just made valid so
    // that the error can only come from the absent file.
    std::filesystem::remove(dir / "ko.json");
    EXPECT_NE(load_error().find("ko.json: cannot be read"), std::string::npos);
}

TEST(TextTable, RequireNamesEveryMissingKeyOfEveryLanguage) {
    TextTable t;
    // Unlike load, add_language accepts languages with different key sets; the gap shows up only
    // when require is asked for "b".
    t.add_language("en", {{"a", "A"}, {"b", "B"}});
    t.add_language("ko", {{"a", "가"}});
    EXPECT_NO_THROW(t.require({"a"}));
    try {
        t.require({"a", "b", "c"});
        FAIL() << "missing keys must throw";
    } catch (const TextTableError& e) {
        const std::string what = e.what();
        // One exception has to report all the gaps together: "b" is absent from ko alone and "c"
        // from both. The last check makes sure en is not blamed for "b", which it has.
        EXPECT_NE(what.find("ko: \"b\""), std::string::npos) << what;
        EXPECT_NE(what.find("en: \"c\""), std::string::npos) << what;
        EXPECT_EQ(what.find("en: \"b\""), std::string::npos) << what;
    }
}

TEST(TextTable, AMissingKeyShowsTheKeyAndIsLoggedOnce) {
    // The log lives outside the table, so lines from earlier tests would upset the count of one
    // below.
    clear_debug_log();
    TextTable t;
    t.add_language("en", {{"a", "A"}});
    EXPECT_EQ(t.text("nope"), "nope");
    EXPECT_EQ(t.text("nope"), "nope");
    ASSERT_EQ(t.missing().size(), 1u);
    EXPECT_EQ(t.missing().front(), "nope");
    EXPECT_EQ(debug_log_lines().size(), 1u);
}

TEST(TextTable, FillInReplacesNumberedPlacesOnly) {
    EXPECT_EQ(fill_in("Next: {0} x {1}", {"11", "Lv1"}), "Next: 11 x Lv1");
    // Places may repeat and come in any order: {1}, {0}, {1} with a and b gives b, a, b.
    EXPECT_EQ(fill_in("{1}{0}{1}", {"a", "b"}), "bab");
    EXPECT_EQ(fill_in("{0} and {2}", {"a"}), "a and ") << "an argument not given shows nothing";
    EXPECT_EQ(fill_in("{x} {} {", {"a"}), "{x} {} {") << "other braces stay as written";
}

// Labels made from keys follow the language; references to other keys inside follow too.
struct LabelTexts : ::testing::Test {
    // Declared before scene, whose initialiser uses it; members are built in declaration order and
    // destroyed in reverse.
    MemorySettings settings;
    test::SceneHolder scene{settings, 1};
    Label* label(const std::string& name) {
        SceneObject& o = scene.create(name);
        o.set_size({400.0f, 60.0f});
        return &o.add_component<Label>();
    }
    // English is added first and so is the language shown at the start. "same" reads alike in both
    // languages on purpose, to give the check something to find.
    void SetUp() override {
        scene.services.texts().add_language("en", {{"goal", "Lv {0}: {1}"}, {"snow", "Snow"}, {"same", "Stone"},
                                          {"lan", "ENG"}, {"sym", "x{0}"}});
        scene.services.texts().add_language("ko", {{"goal", "Lv {0}: {1}"}, {"snow", "눈"}, {"same", "Stone"},
                                          {"lan", "KOR"}, {"sym", "x{0}"}});
    }
};

TEST_F(LabelTexts, ALabelFollowsTheLanguageAfterARelabel) {
    Label* goal = label("Goal");
    // text_ref passes a key instead of finished text, so relabel can look "snow" up again in the
    // new language, while the plain "10" stays as it is.
    show_text(goal, "goal", {"10", text_ref("snow")});
    EXPECT_EQ(goal->text, "Lv 10: Snow");
    scene.services.texts().set_language("ko");
    EXPECT_EQ(goal->text, "Lv 10: Snow") << "nothing changes until the relabel";
    relabel(scene);
    EXPECT_EQ(goal->text, "Lv 10: 눈");
    show_text(goal, "goal", {"20", text_ref("snow")});
    EXPECT_EQ(goal->text, "Lv 20: 눈") << "new arguments, same key";
}

// Each label stands for one outcome. "Same" has a key but an unchanged English word, and "Literal"
// has words and no key, so both are reported. "Lan" changes to KOR, "Speed" (x2) and "Count" (Lv
// 12) hold no words, and "Hidden" is inactive.
TEST_F(LabelTexts, TheCheckFindsEnglishLeftOnScreenButNotNumbersOrSymbols) {
    show_text(label("Same"), "same");
    show_text(label("Lan"), "lan");
    show_text(label("Speed"), "sym", {"2"});
    label("Literal")->text = "Hello 5";
    label("Count")->text = "Lv 12";
    label("Hidden")->text = "Hidden words";
    scene.find("Hidden")->set_active(false);
    EXPECT_TRUE(untranslated_labels(scene).empty()) << "the first language shown: nothing to check";

    scene.services.texts().set_language("ko");
    // Without this the keyed labels would still show their English texts, and "Lan" would still
    // read ENG.
    relabel(scene);
    const std::vector<std::string> found = untranslated_labels(scene);
    // Stops the test before found is indexed if the count is wrong. The entries are expected in
    // the order the labels were created.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].find("\"Same\" (key \"same\") still shows \"Stone\""), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("\"Literal\" shows \"Hello 5\""), std::string::npos) << found[1];
}

TEST(TranslationCheck, SymbolsAreNotWords) {
    struct Case {
        const char* text;
        bool words;
    };
    // Close pairs mark the border: "Lv 5" is a symbol but "Lvl 5" is a word, and "x4" passes while
    // the single letter in "1.5s" counts. Korean text around a symbol does not make it a word.
    for (const Case& c : {Case{"Lv 5", false}, Case{"x4", false}, Case{"II", false}, Case{"X", false},
                          Case{"P 또는 ▶", false}, Case{"11 x Lv1-3", false}, Case{"400", false},
                          Case{"다음: 11 x Lv1", false}, Case{"MENU", true}, Case{"Enemy  11", false}, Case{"Enemies 11", true},
                          Case{"1.5s", true}, Case{"Lvl 5", true}})
        EXPECT_EQ(has_latin_words(c.text), c.words) << c.text;
}

}  // namespace
