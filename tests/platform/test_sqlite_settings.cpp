/*
 * Checks a settings store kept in an SQLite file from two sides: through its own getters and
 * setters, and through a raw second connection or the bytes on disk. Setters change a cache and
 * mark keys as pending; a flush, or closing the store, writes them in one commit, and opening the
 * folder again reads them back. A folder takes one store at a time, so many tests close the first
 * in an inner block before opening another. Broken files are forged by helpers, failing commits
 * come from a lock held by the raw connection, and retries follow a clock the test sets.
 */
#include "platform/sqlite_settings.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A fresh directory per test, removed afterwards.
class TempDir {
public:
    // The process id keeps parallel test runs apart and the counter keeps apart several
    // directories within one run. A directory left behind by an earlier process with the same id
    // is emptied first.
    TempDir() {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "nr_settings_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        if (info) name += "_"s + info->name();
        // Names of parameterised tests contain slashes, which would turn the single directory name
        // into a nested path.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the program. Stores declared after the TempDir are destroyed before it,
    // so their files are closed by then.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    fs::path db() const { return path_ / "settings.db"; }

private:
    fs::path path_;
};

// A missing or unreadable file gives an empty string, not an error, so callers that depend on the
// contents check that they are not empty.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second, independent connection to the same file, as another process would see it.
class RawDb {
public:
    // Creates the file when it is absent, which lets a test lay down a table before the store
    // first opens the folder.
    explicit RawDb(const fs::path& p) {
        if (sqlite3_open_v2(p.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + p.string());
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    // A copy would close the same connection a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Throws on any SQL error, so a statement the table refuses can be tested with EXPECT_THROW.
    // The message belongs to SQLite and is copied before it is freed.
    void exec(const std::string& sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        const std::string msg = err ? err : "";
        sqlite3_free(err);
        if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + msg);
    }
    // First column of the first row, as text; nullopt when there is no row.
    std::optional<std::string> text(const std::string& sql, const std::string& param = {}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        // Finalizes the statement on every way out, the throwing ones included; an unfinished
        // statement could keep a read transaction open beside the store under test.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(s, sqlite3_finalize);
        // The parameter is bound only if the SQL has a placeholder. Its length is passed along, so
        // a NUL byte inside a key does not cut it short.
        if (sqlite3_bind_parameter_count(s) > 0)
            sqlite3_bind_text(s, 1, param.data(), static_cast<int>(param.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        // SQL NULL comes back as an empty string; nullopt is kept for "no row". The text is copied
        // out before the guard finalizes the statement that owns it.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return std::string(t ? t : "");
    }
    // An aggregate without GROUP BY yields one row even for an empty table, so the optional holds
    // a value; a missing table throws instead.
    long long count_rows() { return std::stoll(*text("SELECT count(*) FROM settings")); }

private:
    sqlite3* db_ = nullptr;
};

// Finds the files that were moved aside: a run of digits after "broken-", with an optional second
// number. The whole name must match, so companions ending in -wal or -shm are not counted. Sorted
// because directory order is unspecified.
std::vector<fs::path> broken_files(const fs::path& dir) {
    static const std::regex name(R"(settings\.db\.broken-[0-9]+(-[0-9]+)?)");
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Comparing bits tells -0.0 from 0.0, which == treats as equal.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Captures stderr for a scope; released even when the code under test throws.
class StderrCapture {
public:
    // GoogleTest allows one stderr capture at a time, so a second StderrCapture may start only
    // after the first was taken or destroyed.
    StderrCapture() { testing::internal::CaptureStderr(); }
    ~StderrCapture() {
        if (!taken_) testing::internal::GetCapturedStderr();
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // Ends the capture as well as returning its text, so it may be called once per object; what is
    // written to stderr later is not caught.
    std::string take() {
        taken_ = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    // Set once take() has ended the capture, so the destructor does not end it again.
    bool taken_ = false;
};

}  // namespace

TEST(SqliteSettings, CreatesDirectoryAndTableWithTheExpectedSchema) {
    TempDir tmp;
    // Neither "a" nor "b" exists yet, so the store has to make both levels.
    const fs::path nested = tmp.path() / "a" / "b";
    {
        nr::SqliteSettings s(nested.string());
        EXPECT_EQ(s.path(), (nested / "settings.db").string());
        EXPECT_TRUE(fs::is_regular_file(nested / "settings.db"));
    }
    RawDb raw(nested / "settings.db");
    // WAL mode is recorded in the database file itself, so a new connection reports it although it
    // never asked for it.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    // Spells the table as name:type:notnull:pk. The value column has no declared type, so SQLite
    // applies no conversion and an integer, a real or a text keeps the form it was stored in.
    EXPECT_EQ(raw.text("SELECT group_concat(name || ':' || type || ':' || \"notnull\" || ':' || pk, ',') "
                       "FROM pragma_table_info('settings')"),
              "key:TEXT:0:1,type:TEXT:1:0,value::1:0");
    // The type check is part of the table.
    EXPECT_THROW(raw.exec("INSERT INTO settings VALUES('k', 'str', 1)"), std::runtime_error);
}

TEST(SqliteSettings, ValuesReadBackFromCacheAndAfterReopen) {
    struct IntCase { std::string key; int value; };
    struct FloatCase { std::string key; float value; };
    const std::vector<IntCase> ints = {
        {"zero", 0}, {"one", 1}, {"minus", -1}, {"money", 400},
        {"max", std::numeric_limits<int>::max()}, {"min", std::numeric_limits<int>::min()},
    };
    // Values that a detour through rounded text or a looser comparison would damage: the smallest
    // denormal, the largest float, negative zero and both infinities.
    const std::vector<FloatCase> floats = {
        {"snow_time", 0.2f}, {"neg", -1.5f}, {"tiny", 1e-38f}, {"denormal", 1e-45f},
        {"big", std::numeric_limits<float>::max()}, {"neg_zero", -0.0f},
        {"inf", std::numeric_limits<float>::infinity()}, {"ninf", -std::numeric_limits<float>::infinity()},
    };
    TempDir tmp;
    // The defaults 12345 and 9.0f occur in neither table, so a lost key cannot pass as a stored
    // one. NaN is checked by kind, because it equals nothing, itself included.
    auto check = [&](const nr::SqliteSettings& s, const char* when) {
        SCOPED_TRACE(when);
        for (const auto& c : ints) EXPECT_EQ(s.get_int(c.key, 12345), c.value) << c.key;
        for (const auto& c : floats) EXPECT_EQ(bits(s.get_float(c.key, 9.0f)), bits(c.value)) << c.key;
        EXPECT_TRUE(std::isnan(s.get_float("nan", 1.0f)));
    };
    {
        nr::SqliteSettings s(tmp.str());
        for (const auto& c : ints) s.set_int(c.key, c.value);
        for (const auto& c : floats) s.set_float(c.key, c.value);
        s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        check(s, "before flush");
        s.flush();
        check(s, "after flush");
    }
    // A new object starts with no cache of its own, so what it returns must have come from the
    // file.
    nr::SqliteSettings again(tmp.str());
    check(again, "after reopen");
}

TEST(SqliteSettings, AbsentKeysAndOtherTypeYieldTheDefault) {
    TempDir tmp;
    {
        nr::SqliteSettings s(tmp.str());
        EXPECT_EQ(s.get_int("load", 0), 0);
        EXPECT_EQ(s.get_int("life", 100), 100);
        EXPECT_EQ(s.get_float("random_speed", 0.5f), 0.5f);
        EXPECT_EQ(s.get_int("life"), 0);
        EXPECT_EQ(s.get_float("life"), 0.0f);

        s.set_int("as_int", 7);
        s.set_float("as_float", 2.5f);
        // A key of the other type counts as absent: 7 stored as an int is not read as 7.0f.
        EXPECT_EQ(s.get_float("as_int", -1.0f), -1.0f);
        EXPECT_EQ(s.get_int("as_float", -1), -1);

        // Writing the other type replaces the value and its type.
        s.set_int("switch", 3);
        s.set_float("switch", 4.5f);
        EXPECT_EQ(s.get_int("switch", -1), -1);
        EXPECT_EQ(s.get_float("switch", -1.0f), 4.5f);
    }
    // The same answers after reopening show that the type is stored with the value and not just
    // remembered in the cache.
    nr::SqliteSettings s(tmp.str());
    EXPECT_EQ(s.get_float("as_int", -1.0f), -1.0f);
    EXPECT_EQ(s.get_int("as_int", -1), 7);
    EXPECT_EQ(s.get_int("as_float", -1), -1);
    EXPECT_EQ(s.get_int("switch", -1), -1);
    EXPECT_EQ(s.get_float("switch", -1.0f), 4.5f);
    EXPECT_EQ(s.get_int("never_written", 42), 42);
}

TEST(SqliteSettings, ManyWritesThenOneFlushIsOneCommitAndOnDisk) {
    TempDir tmp;
    nr::SqliteSettings s(tmp.str());
    // Opened after the store, so the table already exists. In WAL mode this reader does not block
    // the store's commits.
    RawDb other(tmp.db());
    for (int i = 0; i < 1000; ++i) s.set_int(std::to_string(i) + "Stone Tower", i);
    // Rewrites the 500 even keys while they are still pending, so the count below stays 1000 and
    // not 1500.
    for (int i = 0; i < 1000; i += 2) s.set_int(std::to_string(i) + "Stone Tower", i + 1);  // rewrites stay one row
    EXPECT_EQ(s.pending(), 1000u);
    EXPECT_EQ(s.commits(), 0);
    EXPECT_EQ(other.count_rows(), 0) << "nothing may reach the disk before the flush";

    s.flush();
    EXPECT_EQ(s.commits(), 1);
    EXPECT_EQ(s.pending(), 0u);
    EXPECT_EQ(other.count_rows(), 1000);
    // Key 0 was rewritten to 0 + 1, while 999 is odd and keeps its first value.
    EXPECT_EQ(other.text("SELECT type || '=' || value FROM settings WHERE key = ?1", "0Stone Tower"), "int=1");
    EXPECT_EQ(other.text("SELECT type || '=' || value FROM settings WHERE key = ?1", "999Stone Tower"), "int=999");

    s.set_float("snow_time", 0.4f);
    s.set_int("money", 400);
    s.flush();
    EXPECT_EQ(s.commits(), 2);
    EXPECT_EQ(other.count_rows(), 1002);
    EXPECT_EQ(other.text("SELECT type FROM settings WHERE key = ?1", "snow_time"), "float");
}

TEST(SqliteSettings, FlushWritesEveryPendingKeyWhateverTheCount) {
    // Counts around the size of a written batch, with ints, floats and NaN mixed.
    for (const int count : {1, 2, 49, 50, 51, 99, 100, 101, 1104}) {
        SCOPED_TRACE(count);
        TempDir tmp;
        // The full index makes each key unique and the i % 100 prefix mixes their sort order: 1
        // gives "1Tower 1" and 101 gives "1Tower 101".
        auto key = [](int i) { return std::to_string(i % 100) + "Tower " + std::to_string(i); };
        {
            nr::SqliteSettings s(tmp.str());
            for (int i = 0; i < count; ++i) {
                // Multiples of 3 are ints, so 39 is an int although 39 % 17 is 5; 5 and 22 are
                // NaN. The rest are eighths, which a float holds exactly, so the later comparison
                // needs no tolerance. The reading loop must test the conditions in the same order.
                if (i % 3 == 0)
                    s.set_int(key(i), i * 7);
                else if (i % 17 == 5)
                    s.set_float(key(i), std::numeric_limits<float>::quiet_NaN());
                else
                    s.set_float(key(i), static_cast<float>(i) / 8);
            }
            s.flush();
            // Even 1104 keys, written in several batches, have to count as one commit.
            EXPECT_EQ(s.commits(), 1);
            EXPECT_EQ(RawDb(tmp.db()).count_rows(), count);
        }
        nr::SqliteSettings s(tmp.str());
        for (int i = 0; i < count; ++i) {
            if (i % 3 == 0)
                EXPECT_EQ(s.get_int(key(i), -1), i * 7) << key(i);
            else if (i % 17 == 5)
                EXPECT_TRUE(std::isnan(s.get_float(key(i), 0.0f))) << key(i);
            else
                EXPECT_EQ(s.get_float(key(i), -1.0f), static_cast<float>(i) / 8) << key(i);
        }
    }
}

TEST(SqliteSettings, NoCommitWhenNothingChanged) {
    TempDir tmp;
    {
        nr::SqliteSettings s(tmp.str());
        // Making the table while opening does not count as a commit, and a flush with nothing
        // pending adds none.
        s.flush();
        EXPECT_EQ(s.commits(), 0);
        s.set_int("life", 90);
        s.set_float("half_speed", 0.3f);
        s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        s.flush();
        s.flush();
        EXPECT_EQ(s.commits(), 1);
        // Same type and value again: nothing to write.
        s.set_int("life", 90);
        s.set_float("half_speed", 0.3f);
        // NaN differs from itself under ==, so a plain comparison in the setter would mark this
        // key as changed on every call.
        s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(s.pending(), 0u);
        s.flush();
        EXPECT_EQ(s.commits(), 1);
        // Same number as the other type, or -0 over 0, is a change.
        s.set_float("zero", 0.0f);
        s.flush();
        // The first change equals the old value under == and the second reuses a key under the
        // other type; both must be pending, and one flush then takes the count from 2 to 3.
        s.set_float("zero", -0.0f);
        s.set_int("half_speed", 0);
        EXPECT_EQ(s.pending(), 2u);
        s.flush();
        EXPECT_EQ(s.commits(), 3);
    }
    nr::SqliteSettings s(tmp.str());
    s.set_int("life", 90);  // loaded values count as unchanged too
    s.flush();
    EXPECT_EQ(s.commits(), 0);
    EXPECT_EQ(bits(s.get_float("zero", 1.0f)), bits(-0.0f));
    EXPECT_EQ(s.get_int("half_speed", -1), 0);
}

TEST(SqliteSettings, TheSameKeyWrittenAgainAndAgainIsMarkedOnceAndStored) {
    TempDir tmp;
    {
        nr::SqliteSettings s(tmp.str());
        s.set_int("money", 1);
        s.set_int("money", 2);
        // "mone" is a prefix of "money", so a shortcut that compared just part of the last key
        // would mix up the two.
        s.set_int("mone", 3);
        s.set_int("money", 4);
        EXPECT_EQ(s.pending(), 2u);
        s.flush();
        s.set_int("money", 4);  // unchanged, found as the key written last
        EXPECT_EQ(s.pending(), 0u);
        s.set_float("money", 4.5f);
        s.set_int("life", 9);
        // "life" was written in between, so "money" is no longer the last key; it must still be
        // recognised as pending and not be counted twice.
        s.set_float("money", 4.5f);
        EXPECT_EQ(s.pending(), 2u);
        EXPECT_EQ(s.get_float("money", -1.0f), 4.5f);
        EXPECT_EQ(s.get_int("mone", -1), 3);
    }
    nr::SqliteSettings s(tmp.str());
    EXPECT_EQ(s.get_float("money", -1.0f), 4.5f);
    EXPECT_EQ(s.get_int("mone", -1), 3);
    EXPECT_EQ(s.get_int("life", -1), 9);
    s.set_float("money", 4.5f);  // the first write after opening finds the loaded key
    EXPECT_EQ(s.pending(), 0u);
}

// The inner block ends without a flush, so whatever the raw connection finds was written by the
// destructor.
TEST(SqliteSettings, DestructorFlushesPendingWrites) {
    TempDir tmp;
    {
        nr::SqliteSettings s(tmp.str());
        s.set_int("current_level", 7);
        s.set_float("money_speed", 0.6f);
    }
    RawDb raw(tmp.db());
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = ?1", "current_level"), "7");
    nr::SqliteSettings s(tmp.str());
    EXPECT_EQ(s.get_int("current_level"), 7);
    EXPECT_EQ(s.get_float("money_speed"), 0.6f);
}

TEST(SqliteSettings, OddKeysRoundTrip) {
    // Quotes and SQL text would break a statement built by pasting keys in. The empty key, the
    // multi-byte keys, the embedded NUL and the 500-byte key test that length and bytes are kept
    // as given.
    const std::vector<std::string> keys = {
        "3Stone Tower", "a'b", "a\"b", "'", "  spaced key  ", "불 타워", "스톤 타워 99",
        "x'); DROP TABLE settings; --", "", "semi;colon", "nul\0inside"s, std::string(500, 'k'),
    };
    TempDir tmp;
    {
        nr::SqliteSettings s(tmp.str());
        // Values start at 1 and differ from key to key, so a mix-up between two keys shows.
        for (std::size_t i = 0; i < keys.size(); ++i) s.set_int(keys[i], static_cast<int>(i) + 1);
    }
    nr::SqliteSettings s(tmp.str());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.get_int(keys[i], -1), static_cast<int>(i) + 1) << i;
    EXPECT_EQ(s.get_int("nul", -1), -1) << "a key is not cut at a NUL byte";
    RawDb raw(tmp.db());
    // The row count shows that no two keys were merged into one.
    EXPECT_EQ(raw.count_rows(), static_cast<long long>(keys.size()));
}

TEST(SqliteSettings, BadRowsAreSkippedAndTheStoreIsKept) {
    TempDir tmp;
    {
        // The table has the shape the store expects, so the file is accepted and the judgement
        // falls on single rows.
        RawDb raw(tmp.db());
        raw.exec("CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float')), "
                 "value NOT NULL)");
        raw.exec("INSERT INTO settings VALUES"
                 "('good', 'int', 5), ('text_int', 'int', 'abc'), ('real_int', 'int', 2.5),"
                 "('blob_float', 'float', X'00'), ('text_float', 'float', 'fast'),"
                 "('big', 'int', 5000000000), ('small', 'int', -5000000000),"
                 "('f', 'float', 1.5), ('whole', 'float', 2), ('huge', 'float', 1e300), ('nan', 'float', 'NaN')");
    }
    const std::string before = read_file(tmp.db());
    StderrCapture capture;
    nr::SqliteSettings s(tmp.str());
    const std::string err = capture.take();

    // Ints out of range are clamped: 5000000000 becomes the largest int. A whole number is
    // accepted as a float, 1e300 overflows to infinity, and the text 'NaN' is read as NaN.
    EXPECT_EQ(s.get_int("good"), 5);
    EXPECT_EQ(s.get_int("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.get_int("small"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.get_float("f"), 1.5f);
    EXPECT_EQ(s.get_float("whole"), 2.0f);
    EXPECT_EQ(s.get_float("huge"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s.get_float("nan")));
    // A skipped row must look absent under both types, and the report has to name its key in
    // quotes.
    for (const char* bad : {"text_int", "real_int", "blob_float", "text_float"}) {
        EXPECT_EQ(s.get_int(bad, -7), -7) << bad;
        EXPECT_EQ(s.get_float(bad, -7.0f), -7.0f) << bad;
        EXPECT_NE(err.find("'"s + bad + "'"), std::string::npos) << bad << " not reported in:\n" << err;
    }
    // One line for each of the four skipped rows; the clamped, overflowing and NaN values are
    // accepted without a report.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
    EXPECT_TRUE(broken_files(tmp.path()).empty());
    // A skipped row can be written over.
    s.set_int("text_int", 9);
    s.flush();
    RawDb raw(tmp.db());
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = ?1", "text_int"), "9");
}

namespace {

// A way to damage a store, with a name for the failure trace.
struct BrokenCase {
    std::string name;
    // Writes the broken store into the given settings.db path.
    std::function<void(const fs::path&)> make;
};

// The fixed seed gives the same noise on every run, so a failing case can be repeated.
std::string random_bytes(std::size_t n) {
    std::mt19937 rng(1234);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xff);
    return out;
}

// A real store with enough rows to span many pages, cut down to `keep` bytes.
void truncated_store(const fs::path& db, std::size_t keep) {
    // Built in a folder of its own, so the source store's files do not lie beside the broken one.
    // Closing the store moves the log into settings.db, so reading that one file gets the rows.
    const fs::path dir = db.parent_path() / "source";
    {
        nr::SqliteSettings s(dir.string());
        for (int i = 0; i < 2000; ++i) s.set_int(std::to_string(i) + "Wood Tower", i);
    }
    std::string bytes = read_file(dir / "settings.db");
    // A fatal assertion in a helper returns from the helper alone; the test calling it has to
    // check HasFatalFailure() before going on.
    ASSERT_GT(bytes.size(), keep);
    bytes.resize(keep);
    write_file(db, bytes);
    fs::remove_all(dir);
}

// A real store whose later pages are overwritten with noise; the header stays intact.
void damaged_store(const fs::path& db) {
    const fs::path dir = db.parent_path() / "source";
    {
        nr::SqliteSettings s(dir.string());
        for (int i = 0; i < 2000; ++i) s.set_int(std::to_string(i) + "Fire Tower", i);
    }
    std::string bytes = read_file(dir / "settings.db");
    ASSERT_GT(bytes.size(), 4u * 4096);
    // The first 12288 bytes stay intact, which is 12 pages of 1024 bytes, so the header and the
    // schema can still be read and the damage lies further in.
    const std::string noise = random_bytes(bytes.size() - 3 * 4096);
    bytes.replace(3 * 4096, noise.size(), noise);
    write_file(db, bytes);
    fs::remove_all(dir);
}

// Makes a sound database whose tables do not fit; the connection closes on return, before the
// store opens the file.
void with_schema(const fs::path& db, const std::string& sql) {
    RawDb raw(db);
    raw.exec(sql);
}

// Three kinds of damage: files that are not databases, real stores cut short or overwritten, and
// sound databases with the wrong tables. 60 bytes is less than SQLite's 100-byte header, and 20000
// bytes ends inside a page, at 19.5 pages of 1024. The magic case is 16 + 4080 = 4096 bytes long.
std::vector<BrokenCase> broken_cases() {
    return {
        {"plain text", [](const fs::path& p) { write_file(p, "these are not the settings you are looking for\n"); }},
        {"random bytes", [](const fs::path& p) { write_file(p, random_bytes(8192)); }},
        {"sqlite magic then noise",
         [](const fs::path& p) { write_file(p, "SQLite format 3\0"s + random_bytes(4080)); }},
        {"truncated to 60 bytes", [](const fs::path& p) { truncated_store(p, 60); }},
        {"truncated to one page", [](const fs::path& p) { truncated_store(p, 4096); }},
        {"truncated mid file", [](const fs::path& p) { truncated_store(p, 20000); }},
        {"pages overwritten with noise", [](const fs::path& p) { damaged_store(p); }},
        {"settings with other columns",
         [](const fs::path& p) { with_schema(p, "CREATE TABLE settings(k TEXT, v INTEGER); INSERT INTO settings VALUES('a', 1)"); }},
        {"settings without type column",
         [](const fs::path& p) { with_schema(p, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)"); }},
        {"settings without primary key",
         [](const fs::path& p) { with_schema(p, "CREATE TABLE settings(key TEXT, type TEXT, value)"); }},
        {"other tables only",
         [](const fs::path& p) { with_schema(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    };
}

}  // namespace

TEST(SqliteSettings, BrokenFilesAreMovedAsideAndAFreshStoreIsUsed) {
    for (const BrokenCase& c : broken_cases()) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        c.make(tmp.db());
        ASSERT_FALSE(HasFatalFailure());
        const std::string original = read_file(tmp.db());
        // An empty file would be taken as a fresh store and not as a broken one, so it would test
        // nothing here.
        ASSERT_FALSE(original.empty());

        // The two times bracket the opening, so the seconds in the moved file's name must lie
        // between them.
        const long long t0 = std::time(nullptr);
        StderrCapture capture;
        // The optional lets the store be built inside ASSERT_NO_THROW, outlive that statement, and
        // be closed by reset() later.
        std::optional<nr::SqliteSettings> s;
        ASSERT_NO_THROW(s.emplace(tmp.str()));
        const std::string err = capture.take();
        const long long t1 = std::time(nullptr);

        const auto moved = broken_files(tmp.path());
        ASSERT_EQ(moved.size(), 1u) << err;
        // Compared as a bool, so a mismatch prints the message and not thousands of raw bytes.
        EXPECT_TRUE(read_file(moved[0]) == original) << "the broken file must be kept byte for byte";
        // stoll stops at the first character that is not a digit, so a second number after the
        // time would not disturb the check.
        const long long stamp = std::stoll(moved[0].filename().string().substr(std::string("settings.db.broken-").size()));
        EXPECT_GE(stamp, t0);
        EXPECT_LE(stamp, t1);

        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(tmp.db().string()), std::string::npos) << err;
        EXPECT_NE(err.find(moved[0].string()), std::string::npos) << err;

        // The fresh store is empty and works.
        EXPECT_EQ(s->get_int("a", -1), -1);
        // This key was in the truncated stores: rows are not rescued from a broken file.
        EXPECT_EQ(s->get_int("0Wood Tower", -1), -1);
        s->set_int("money", 400);
        s->flush();
        EXPECT_EQ(s->commits(), 1);
        // Closes the store and gives the folder free; opening it again below would otherwise be
        // refused.
        s.reset();
        nr::SqliteSettings again(tmp.str());
        EXPECT_EQ(again.get_int("money"), 400);
        EXPECT_EQ(broken_files(tmp.path()).size(), 1u) << "a good store is not moved";
    }
}

TEST(SqliteSettings, EmptyFileIsAFreshStore) {
    TempDir tmp;
    write_file(tmp.db(), "");
    StderrCapture capture;
    {
        nr::SqliteSettings s(tmp.str());
        s.set_int("load", 1);
    }
    // An empty file is no fault, so nothing is reported.
    EXPECT_EQ(capture.take(), "");
    EXPECT_TRUE(broken_files(tmp.path()).empty());
    nr::SqliteSettings s(tmp.str());
    EXPECT_EQ(s.get_int("load"), 1);
}

// A frame's commit copies each page it changed into the log, so a new store takes small pages.
// Only a file without pages can take them: a store made with the default size keeps it and works
// as before, and so does a file that was left in WAL mode before its table was made.
TEST(SqliteSettings, NewStoresTakeSmallPagesOlderFilesKeepTheirs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // the file before the store opens it
        const char* page_size;                      // what the store then has
    };
    const Case cases[] = {
        {"no file", [](const fs::path&) {}, "1024"},
        {"an empty file", [](const fs::path& db) { write_file(db, ""); }, "1024"},
        {"an older store with rows",
         [](const fs::path& db) {
             RawDb raw(db);
             // SQLite fixes the page size once the file has its first page, so the size is set
             // before the switch to WAL mode, which writes that page.
             raw.exec("PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; "
                      "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL "
                      "CHECK(type IN ('int','float')), value NOT NULL); "
                      "INSERT INTO settings VALUES('money', 'int', 70), ('volume', 'float', 0.5)");
         },
         "4096"},
        {"a WAL file without the table",
         [](const fs::path& db) {
             RawDb raw(db);
             raw.exec("PRAGMA page_size = 4096; PRAGMA journal_mode = WAL");
         },
         "4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        c.make(tmp.db());
        // The existence check comes first because RawDb would create a missing file and so change
        // the case. An optional without a value counts as false, which is how the WAL file without
        // the table is told from the older store.
        const bool had_rows = fs::exists(tmp.db()) && fs::file_size(tmp.db()) > 0 &&
                              RawDb(tmp.db()).text("SELECT name FROM sqlite_master WHERE name = 'settings'");
        {
            nr::SqliteSettings s(tmp.str());
            if (had_rows) {
                EXPECT_EQ(s.get_int("money"), 70);
                EXPECT_EQ(s.get_float("volume"), 0.5f);
            }
            // Enough keys for several pages of either size, then a frame's usual pair.
            for (int i = 0; i < 300; ++i) s.set_int(std::to_string(i) + "Stone Tower", 100 + i);
            ASSERT_TRUE(s.flush());
            s.set_int("money", 31);
            s.set_int("life", 99);
            ASSERT_TRUE(s.flush());
        }
        RawDb raw(tmp.db());
        EXPECT_EQ(raw.text("PRAGMA page_size"), c.page_size);
        EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'money'"), "31");
        // Key 299 was given 100 + 299.
        EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = '299Stone Tower'"), "399");
        // 300 towers plus "money" and "life" make 302; the older store also has its "volume" row,
        // and its "money" row is replaced, not added.
        EXPECT_EQ(raw.count_rows(), had_rows ? 303 : 302);
    }
}

TEST(SqliteSettings, CompanionFilesMoveWithTheBrokenFile) {
    TempDir tmp;
    write_file(tmp.db(), "not a database at all");
    // SQLite finds its log and shared-memory files by appending to the database name, so left in
    // place they would be taken as belonging to the fresh store.
    write_file(tmp.path() / "settings.db-wal", "wal bytes");
    write_file(tmp.path() / "settings.db-shm", "shm bytes");
    {
        StderrCapture capture;
        nr::SqliteSettings s(tmp.str());
        s.set_int("life", 50);
    }
    const auto moved = broken_files(tmp.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_file(moved[0]), "not a database at all");
    // The suffix follows the new name, so the moved set still fits together as one database.
    EXPECT_EQ(read_file(moved[0].string() + "-wal"), "wal bytes");
    EXPECT_EQ(read_file(moved[0].string() + "-shm"), "shm bytes");
    nr::SqliteSettings s(tmp.str());
    EXPECT_EQ(s.get_int("life"), 50);
}

TEST(SqliteSettings, ASecondBrokenFileNeverReplacesTheFirst) {
    TempDir tmp;
    const std::vector<std::string> contents = {"first broken file", "second broken file", "third broken file"};
    // The three passes can run within one second, when the time in the name is the same; the store
    // then needs a second number to keep the files apart.
    for (const std::string& bytes : contents) {
        write_file(tmp.db(), bytes);
        StderrCapture capture;
        // Closed at the end of the pass, so the folder is free and the next pass can overwrite the
        // fresh settings.db.
        nr::SqliteSettings s(tmp.str());
    }
    const auto moved = broken_files(tmp.path());
    ASSERT_EQ(moved.size(), contents.size());
    std::vector<std::string> found;
    for (const auto& p : moved) found.push_back(read_file(p));
    // Sorted by content because the names do not promise the order of the passes; the expected
    // list is already alphabetical.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, contents);
}

TEST(SqliteSettings, ThrowsWhenTheStoreCannotBeOpened) {
    TempDir tmp;
    write_file(tmp.path() / "plain_file", "x");
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {"directory under a file", tmp.path() / "plain_file" / "data"},
        {"directory where the file should be", tmp.path() / "dir_case"},
    };
    // Puts a directory where the database file belongs, so SQLite cannot open it, and there is no
    // file that could be moved aside as broken.
    fs::create_directories(tmp.path() / "dir_case" / "settings.db");
    for (const auto& [name, dir] : cases) {
        SCOPED_TRACE(name);
        StderrCapture capture;
        try {
            nr::SqliteSettings s(dir.string());
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // The message must name the folder, so a user can tell which one failed.
            EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fs::is_directory(tmp.path() / "dir_case" / "settings.db")) << "not a broken file: left alone";
    EXPECT_TRUE(broken_files(tmp.path() / "dir_case").empty());
}

TEST(SqliteSettings, FailedFlushKeepsWritesAndRetriesOnceASecond) {
    TempDir tmp;
    nr::SqliteSettings s(tmp.str());
    // The store reads the time through this variable, so the test moves it on without sleeping.
    double now = 100.0;
    s.set_clock([&now] { return now; });
    s.set_int("stat_point", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(s.save_problem().empty());
    EXPECT_FALSE(s.has_save_problem());
    RawDb other(tmp.db());
    // IMMEDIATE takes the write lock at once, without writing anything, and readers carry on
    // meanwhile.
    other.exec("BEGIN IMMEDIATE");  // another writer holds the lock
    s.set_int("stat_point", 2);
    s.set_float("speed", 4.0f);
    StderrCapture capture;
    EXPECT_FALSE(s.flush()) << "a held lock is a failed commit at once, not a wait";
    EXPECT_NE(s.save_problem().find("locked"), std::string::npos) << s.save_problem();
    EXPECT_TRUE(s.has_save_problem()) << "the frame's question agrees with the text";
    // The lock is gone, but a second has not passed: no new try yet.
    other.exec("COMMIT");
    now += 0.5;
    // The commit would succeed now, so false shows that it was not tried.
    EXPECT_FALSE(s.flush());
    const std::string err = capture.take();
    EXPECT_EQ(s.commits(), 1);
    // Both writes are kept after the failure, and the cache goes on returning the new value while
    // the file still holds 1.
    EXPECT_EQ(s.unsaved(), 2u);
    EXPECT_EQ(s.get_int("stat_point"), 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one report per failure run:\n" << err;
    EXPECT_NE(err.find(tmp.db().string()), std::string::npos) << err;
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = ?1", "stat_point"), "1");

    // The clock is now at 101.0, exactly one second after the failed try, so the wait ends at one
    // second and not after it. Halves are exact in a double, so no rounding blurs the limit.
    now += 0.5;
    {
        StderrCapture recovered;
        EXPECT_TRUE(s.flush());
        EXPECT_NE(recovered.take().find("works again"), std::string::npos);
    }
    EXPECT_EQ(s.commits(), 2);
    EXPECT_EQ(s.unsaved(), 0u);
    EXPECT_TRUE(s.save_problem().empty());
    EXPECT_FALSE(s.has_save_problem());
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = ?1", "stat_point"), "2");
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = ?1", "speed"), "4.0");
}

// Frames that follow each other faster than a millisecond share one commit; a frame at a
// player's pace, flush(), flush_final() and closing commit at once.
TEST(SqliteSettings, FastFramesShareACommitPlayedFramesDoNot) {
    TempDir tmp;
    // Opens a new connection per call and so sees what is committed, not what the store still
    // holds.
    auto stored = [&](const char* key) { return RawDb(tmp.db()).text("SELECT value FROM settings WHERE key = ?1", key); };
    {
        nr::SqliteSettings s(tmp.str());
        double now = 50.0;
        s.set_clock([&now] { return now; });
        s.set_int("money", 1);
        EXPECT_TRUE(s.flush_frame()) << "the first frame's writes commit at once";
        EXPECT_EQ(s.commits(), 1);
        EXPECT_EQ(stored("money"), "1");

        // A bot's frames, 5 us apart: the writes wait, the file still holds the committed value.
        for (int frame = 2; frame <= 100; ++frame) {
            // The 99 frames add up to 495 us, still inside the millisecond since the first commit.
            now += 5e-6;
            s.set_int("money", frame);
            s.set_int("life", 100 - frame);
            EXPECT_FALSE(s.flush_frame());
        }
        EXPECT_EQ(s.commits(), 1);
        // 198 writes, but two keys: a later frame's value replaces the one that waits.
        EXPECT_EQ(s.unsaved(), 2u);
        EXPECT_EQ(s.get_int("money"), 100) << "the game reads its own writes";
        EXPECT_EQ(stored("money"), "1");
        EXPECT_EQ(stored("life"), std::nullopt);

        // The first frame a millisecond after the last commit writes everything the frames kept.
        now = 50.0 + 0.99 * nr::SqliteSettings::kGroupSeconds;
        EXPECT_FALSE(s.flush_frame());
        now = 50.0 + 1.01 * nr::SqliteSettings::kGroupSeconds;
        s.set_int("money", 101);
        EXPECT_TRUE(s.flush_frame());
        EXPECT_EQ(s.commits(), 2);
        EXPECT_EQ(stored("money"), "101");
        // The last waiting frame wrote 100 - 100, so the kept value is that of frame 100 and not
        // of an earlier one.
        EXPECT_EQ(stored("life"), "0");

        // Frames at 60 a second: every one commits.
        for (int frame = 0; frame < 5; ++frame) {
            now += 1.0 / 60.0;
            s.set_int("money", 200 + frame);
            EXPECT_TRUE(s.flush_frame());
            EXPECT_EQ(stored("money"), std::to_string(200 + frame));
        }
        // The two commits before the loop plus its five frames.
        EXPECT_EQ(s.commits(), 7);
        // A frame without changes costs no commit, and an unchanged value is no change.
        now += 1.0;
        // 204 is what the loop's last frame stored. flush_frame() returns true here because
        // nothing is left unsaved, not because it committed.
        s.set_int("money", 204);
        EXPECT_TRUE(s.flush_frame());
        EXPECT_EQ(s.commits(), 7);

        // flush() never waits for the next frame.
        s.set_int("money", 300);
        // The last commit is a second old, so this one goes through at once. The clock then stands
        // still, so the next frame has to wait.
        EXPECT_TRUE(s.flush_frame());
        s.set_int("money", 301);
        EXPECT_FALSE(s.flush_frame());
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(stored("money"), "301");
        // Nor does the last flush, nor closing the store.
        s.set_int("money", 302);
        EXPECT_FALSE(s.flush_frame());
        EXPECT_TRUE(s.flush_final());
        EXPECT_EQ(stored("money"), "302");
        s.set_int("money", 303);
        // Left pending on purpose, so the value read after the block must have been written by the
        // destructor.
        EXPECT_FALSE(s.flush_frame());
    }
    EXPECT_EQ(stored("money"), "303");
}

// While commits fail, a frame tries again once a second, as flush() does, not once a millisecond.
TEST(SqliteSettings, FailingFramesRetryOnceASecond) {
    TempDir tmp;
    nr::SqliteSettings s(tmp.str());
    double now = 10.0;
    s.set_clock([&now] { return now; });
    RawDb other(tmp.db());
    other.exec("BEGIN IMMEDIATE");
    s.set_int("life", 7);
    StderrCapture capture;
    // The first try is made at once and fails on the lock; the wait starts from there.
    EXPECT_FALSE(s.flush_frame());
    other.exec("COMMIT");
    now += 0.5;
    // 500 times the millisecond that frames normally wait, and the lock is gone, so it is the
    // longer wait after a failure that holds this back.
    EXPECT_FALSE(s.flush_frame()) << "half a second after a failed try";
    EXPECT_EQ(s.commits(), 0);
    now += 0.5;
    EXPECT_TRUE(s.flush_frame());
    EXPECT_EQ(s.commits(), 1);
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = ?1", "life"), "7");
}

TEST(SqliteSettings, FinalFlushTriesAtOnceWhateverTheLastTry) {
    TempDir tmp;
    nr::SqliteSettings s(tmp.str());
    s.set_clock([] { return 5.0; });  // the clock stands still: flush() would never try again
    {
        RawDb other(tmp.db());
        other.exec("BEGIN IMMEDIATE");
        s.set_int("life", 89);
        StderrCapture capture;
        EXPECT_FALSE(s.flush());
        other.exec("COMMIT");
        // The lock is free again, but on the stopped clock no time has passed since the failure,
        // so flush() does not try.
        EXPECT_FALSE(s.flush());
    }
    StderrCapture capture;
    // Commits without looking at the wait, which matters at the end, when there is no later frame
    // to try again.
    EXPECT_TRUE(s.flush_final());
    EXPECT_NE(capture.take().find("works again"), std::string::npos);
    EXPECT_EQ(RawDb(tmp.db()).text("SELECT value FROM settings WHERE key = ?1", "life"), "89");
}

TEST(SqliteSettings, ReadStoredSeesTheFileNotTheCache) {
    TempDir tmp;
    nr::SqliteSettings s(tmp.str());
    s.set_int("money", 400);
    s.set_float("volume", 0.5f);
    // The value is already in the cache; monostate means that the file has no row for the key.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.read_stored("money"))) << "not committed yet";
    ASSERT_TRUE(s.flush());
    // std::get throws if the variant holds another type, so this checks the stored type along with
    // the value.
    EXPECT_EQ(std::get<int>(s.read_stored("money")), 400);
    EXPECT_EQ(std::get<float>(s.read_stored("volume")), 0.5f);
    // SQLite turns a bound NaN into NULL, which the value column refuses, so NaN needs a stored
    // form of its own that read_stored() has to turn back.
    s.set_float("volume", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(std::isnan(std::get<float>(s.read_stored("volume"))));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.read_stored("never written")));
}

TEST(SqliteSettings, OneStoreAtATimePerFolder) {
    TempDir tmp;
    {
        nr::SqliteSettings first(tmp.str());
        first.set_int("load", 1);
        first.flush();
        // A foreign file appears meanwhile: a second opener must not judge or move anything.
        const auto before = std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator());
        try {
            nr::SqliteSettings second(tmp.str());
            ADD_FAILURE() << "a second store opened on a folder in use";
        } catch (const nr::StoreInUse& e) {
            // The exception carries the folder as it was given, not the path of the database file.
            EXPECT_EQ(e.dir(), tmp.str());
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), before);
        EXPECT_TRUE(broken_files(tmp.path()).empty());
        EXPECT_EQ(first.get_int("load"), 1);
    }
    nr::SqliteSettings again(tmp.str());  // the lock went with the first store
    EXPECT_EQ(again.get_int("load"), 1);
}

TEST(SqliteSettings, AStoreThatCannotBeWrittenIsAnErrorAtOpen) {
    TempDir tmp;
    {
        nr::SqliteSettings s(tmp.str());
        s.set_int("money", 400);
    }
    // SQLite's shared-memory file cannot be made: the store would open and then fail every write.
    fs::create_directory(tmp.path() / "settings.db-shm");
    StderrCapture capture;
    try {
        nr::SqliteSettings s(tmp.str());
        ADD_FAILURE() << "opened a store it cannot write";
    } catch (const nr::StoreInUse&) {
        // Caught ahead of the general handler, so a refusal because of another store is not taken
        // for the expected error.
        ADD_FAILURE() << "not a second instance";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(tmp.db().string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(broken_files(tmp.path()).empty()) << "a fault of the folder is not a broken store";
    fs::remove(tmp.path() / "settings.db-shm");
    // With the obstacle gone the same file opens and still has its value, so the failed opening
    // did not harm it. The temporary store closes at the end of the statement.
    EXPECT_EQ(nr::SqliteSettings(tmp.str()).get_int("money"), 400);
}
