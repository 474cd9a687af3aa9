// The map checker's own JSON tree answers as the library's document does, for every kind of
// value and the odd cases a hand-edited map file can hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/map_json.hpp"

namespace {

using nr::MapJson;
using Json = nlohmann::json;

// Compares the two trees, naming the first place they differ ("" when they agree).
std::string differ(const MapJson& mine, const Json& lib, const std::string& at = "document") {
    // The kind is settled before any value is read, and each mismatch returns at once. The reads
    // below therefore ask both trees only for a kind they agree on.
    if (std::string(mine.type_name()) != lib.type_name())
        return at + ": type " + mine.type_name() + " against " + lib.type_name();
    // The library names whole and fractional numbers alike "number", so only is_number_integer
    // tells 7 from 2.5 here.
    if (mine.is_null() != lib.is_null() || mine.is_object() != lib.is_object() || mine.is_array() != lib.is_array() ||
        mine.is_string() != lib.is_string() || mine.is_number() != lib.is_number() ||
        mine.is_number_integer() != lib.is_number_integer())
        return at + ": the kind flags differ";
    if (lib.is_number() && mine.number() != lib.get<double>()) return at + ": number " + std::to_string(mine.number());
    // The library counts unsigned values as whole numbers too. For 18446744073709551615 its
    // get<long long>() gives -1, so integer() must give -1 as well.
    if (lib.is_number_integer() && mine.integer() != lib.get<long long>())
        return at + ": whole number " + std::to_string(mine.integer());
    if (lib.is_string() && mine.text() != lib.get<std::string>()) return at + ": text " + mine.text();
    if (lib.is_array() || lib.is_object()) {
        // The loops below walk the library's tree, so a surplus element or member on the other
        // side shows only as a different size. Equal sizes also keep mine[i] within range.
        if (mine.size() != lib.size() || mine.empty() != lib.empty()) return at + ": size " + std::to_string(mine.size());
    }
    if (lib.is_array())
        for (std::size_t i = 0; i < lib.size(); ++i)
            if (std::string d = differ(mine[i], lib[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
    // Members are matched by key, not by position, so the order of the two trees plays no part.
    // The path grows on the way down, as in "document.road[1].y".
    if (lib.is_object())
        for (const auto& [key, value] : lib.items()) {
            const MapJson* m = mine.find(key);
            if (!m) return at + "." + key + ": missing";
            if (std::string d = differ(*m, value, at + "." + key); !d.empty()) return d;
        }
    // Asking a number, a string, null or an array for a member must give a null pointer.
    if (!lib.is_object() && mine.find("x")) return at + ": a member found in a non-object";
    if (lib.is_object() && !lib.contains("absent") && mine.find("absent")) return at + ": an absent member found";
    return "";
}

TEST(MapJson, AnswersAsTheLibrarysDocumentDoes) {
    const char* documents[] = {
        R"({"name": "Easy0", "road": [{"name": "S", "x": -300, "y": 500}, {"name": "H", "x": 0, "y": 500.5, "w": 600, "h": 80}]})",
        R"({"a": null, "b": true, "c": false, "d": "", "e": [], "f": {}})",
        R"({"whole": 7, "negative": -7, "zero": -0, "float": 2.5, "exp": 1e3, "small": -1.25e-3})",
        // Past the signed range: the library keeps it unsigned; its get<long long>() wraps.
        R"({"big": 18446744073709551615, "signed_edge": 9223372036854775807, "low": -9223372036854775808})",
        // Two equal keys: the last one wins, in the first one's place.
        R"({"name": "first", "x": 1, "name": "second"})",
        R"({"o": {"o": {"o": [1, [2, [3, {"deep": "yes"}]]]}}})",
        R"({"text": "esc\"aped \\ \u00e9 \ud55c", "unicode key \u00e9": 1})",
        R"([1, "two", null, {"three": 3}])",
        R"("just a string")",
        R"(42)",
        R"({"many": {"k1": 1, "k2": 2, "k3": 3, "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8, "k9": 9, "k10": 10}})",
    };
    for (const char* text : documents) {
        const std::optional<MapJson> mine = MapJson::parse(text);
        // A refused document has to end the test here, because the next line dereferences the
        // result.
        ASSERT_TRUE(mine.has_value()) << text;
        EXPECT_EQ(differ(*mine, Json::parse(text)), "") << text;
    }
}

TEST(MapJson, RefusesWhatTheLibraryRefuses) {
    // Most entries break one rule each: 1e999 overflows a double, 01 has a leading zero. The last
    // is an ordinary literal so that \n is a real line break, which leaves the comment as the one
    // thing to refuse.
    const char* documents[] = {"", "{", R"({"a": 1,})", R"({"a": 1} trailing)", R"({"x": 1e999})",
                               R"([1, 2)", R"({"a" 1})", "nul", R"({"a": 01})", "// comment\n{}"};
    for (const char* text : documents) {
        // With exceptions turned off the library returns a discarded value for bad input. This
        // proves that the entry belongs in the table before MapJson is judged by it.
        EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded()) << "the table itself: " << text;
        EXPECT_FALSE(MapJson::parse(text).has_value()) << text;
    }
}

}  // namespace
