/*
 * Runs the in-memory settings store through a table of writes and expected reads, then checks
 * default arguments and copying. Each table case gets a fresh store, so no case sees another's
 * keys; its writes run in order, and each expected key is then read both as int and as float. The
 * tests hold the store to one value of one type per key: reading it as the other type gives the
 * caller's default.
 */
#include "platform/memory_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

struct Write {
    std::string key;
    std::variant<int, float> value;
};

// What get_int(key, -1) and get_float(key, -1.0f) must return after the writes.
struct Expect {
    std::string key;
    int as_int;
    float as_float;
};

struct Case {
    const char* name;
    std::vector<Write> writes;
    std::vector<Expect> expects;
    // Distinct keys left after the writes: the prefix case makes seven writes but leaves 4, since
    // "money" takes four of them.
    std::size_t size;
};

}  // namespace

TEST(MemorySettings, WritesAndReads) {
    const std::vector<Case> cases = {
        {"fresh store gives defaults", {}, {{"money", -1, -1.0f}, {"", -1, -1.0f}}, 0},
        {"int", {{"money", 400}}, {{"money", 400, -1.0f}}, 1},
        {"float", {{"snow_time", 0.2f}}, {{"snow_time", -1, 0.2f}}, 1},
        {"overwrite keeps one key", {{"life", 100}, {"life", 90}}, {{"life", 90, -1.0f}}, 1},
        {"float replaces int", {{"x", 3}, {"x", 4.5f}}, {{"x", -1, 4.5f}}, 1},
        {"int replaces float", {{"x", 4.5f}, {"x", 3}}, {{"x", 3, -1.0f}}, 1},
        {"keys are exact",
         {{"3Stone Tower", 3}, {"3stone tower", 5}, {"a'b", 7}},
         {{"3Stone Tower", 3, -1.0f}, {"3stone tower", 5, -1.0f}, {"a'b", 7, -1.0f}, {"3Stone", -1, -1.0f}},
         3},
        // The key written last is found again without a search: the others must still be told apart.
        {"the same key again, between others and as a prefix",
         {{"money", 1}, {"money", 2}, {"mone", 3}, {"money", 4}, {"life", 5}, {"money", 6.5f}, {"moneyy", 7}},
         {{"money", -1, 6.5f}, {"mone", 3, -1.0f}, {"life", 5, -1.0f}, {"moneyy", 7, -1.0f}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nr::MemorySettings s;
        for (const Write& w : c.writes) {
            // The literal's type in the table picks the setter: 3 goes through set_int, 4.5f
            // through set_float, because get_if gives null when the variant holds the float.
            if (const int* i = std::get_if<int>(&w.value))
                s.set_int(w.key, *i);
            else
                s.set_float(w.key, std::get<float>(w.value));
        }
        for (const Expect& e : c.expects) {
            EXPECT_EQ(s.get_int(e.key, -1), e.as_int) << e.key;
            EXPECT_EQ(s.get_float(e.key, -1.0f), e.as_float) << e.key;
        }
        EXPECT_EQ(s.size(), c.size);
        s.flush();  // nothing to do, and nothing lost
        for (const Expect& e : c.expects) EXPECT_EQ(s.get_int(e.key, -1), e.as_int) << e.key;
    }
}

TEST(MemorySettings, DefaultArgumentsAreZero) {
    nr::MemorySettings s;
    EXPECT_EQ(s.get_int("absent"), 0);
    EXPECT_EQ(s.get_float("absent"), 0.0f);
    s.set_int("n", 8);
    EXPECT_EQ(s.get_float("n"), 0.0f);
}

TEST(MemorySettings, ACopyIsAStoreOfItsOwn) {
    nr::MemorySettings a;
    a.set_int("money", 100);  // the key a wrote last
    nr::MemorySettings b = a;
    // Must land in b's own entry; a copy that still reached into a's storage would make a read 5.
    b.set_int("money", 5);
    EXPECT_EQ(a.get_int("money"), 100);
    EXPECT_EQ(b.get_int("money"), 5);
    a = b;
    a.set_int("money", 7);
    EXPECT_EQ(b.get_int("money"), 5);
    EXPECT_EQ(a.get_int("money"), 7);
}
