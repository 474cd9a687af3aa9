#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/last_written.hpp"
#include "platform/settings.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace nr {

/// Settings kept in `settings.db` (SQLite, WAL journal) inside a data directory.
///
/// Every row is loaded into a cache at open; reads and writes only touch the cache, and
/// `flush()` commits all keys written since the last flush in one transaction. A write that
/// leaves a key's type and value unchanged is not written again.
///
/// A file that is not a valid store (not SQLite, corrupt, or another schema) is renamed to
/// `settings.db.broken-<unix time>` (with its -wal/-shm files), one line goes to stderr, and a
/// fresh store is used. Rows of a valid store with a bad value are skipped with a stderr line.
/// Integers out of 32-bit range are clamped; NaN and infinities are kept as they are (NaN is
/// stored as the text 'NaN', since SQLite turns a NaN real into NULL).
///
/// One process at a time: the store holds an exclusive lock (flock) on `dir/settings.lock` from
/// before it reads the file until it is closed, so the check for a broken file and the move
/// aside never race another instance.
///
/// The constructor throws StoreInUse when another process holds the folder, and
/// std::runtime_error when the directory cannot be created or the database cannot be opened or
/// written (missing rights, read-only file, a directory in its place, a full disk).
///
/// `flush_frame()`, the frame loop's flush, groups the writes of frames that come less than a
/// millisecond after the last commit (a bot or a script playing faster than real time) into the
/// next commit: a commit costs tens of microseconds, a whole frame of a bot less.
///
/// A commit that fails (disk full, locked by another program) leaves the keys pending; `flush()`
/// then tries again at most once a second and never waits for a lock, so frames keep their pace.
/// Not thread-safe: use it from the frame thread only.
class SqliteSettings : public Settings {
public:
    /// Opens (creating if needed) `dir/settings.db`; creates `dir` when missing. Throws StoreInUse
    /// or std::runtime_error.
    explicit SqliteSettings(const std::string& dir);
    /// Flushes pending writes (without waiting), then closes the database and frees the folder.
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    /// Integer under `key`, or `def` when absent or stored as a float.
    int get_int(std::string_view key, int def = 0) const override;
    /// Stores an integer in the cache; written to disk at the next flush.
    void set_int(std::string_view key, int value) override;
    /// Float under `key` (NaN/inf as stored), or `def` when absent or stored as an integer.
    float get_float(std::string_view key, float def = 0.0f) const override;
    /// Stores a float in the cache; written to disk at the next flush.
    void set_float(std::string_view key, float value) override;
    /// Commits every pending write in one transaction, without waiting for a lock. On a database
    /// error the writes stay pending, stderr says why (once), and the next try comes a second
    /// later at the earliest. True when nothing is pending.
    bool flush() override;
    /// The end of a frame: flush(), unless the last commit was less than `kGroupSeconds` ago;
    /// then the writes wait for the first frame after that (or for flush(), flush_final(),
    /// closing). A kill loses at most that much wall time of frames, and a game at 60 frames a
    /// second still commits every frame.
    bool flush_frame() override;
    /// Wall time, in seconds, that flush_frame() lets writes wait for a commit shared with the
    /// frames after them.
    static constexpr double kGroupSeconds = 0.001;
    /// A commit of at most this many keys is one statement, without BEGIN and COMMIT.
    static constexpr int kSmallRows = 4;
    /// Commits now, whenever the last try was, waiting up to two seconds for a lock.
    bool flush_final() override;
    /// Number of keys waiting for a commit.
    std::size_t unsaved() const override { return dirty_.size(); }
    /// The reason the last commit failed, empty after one succeeded.
    std::string save_problem() const override { return problem_; }
    bool has_save_problem() const override { return !problem_.empty(); }
    /// Reads `key` from the database file (what the last commit left there).
    ReadBack read_stored(std::string_view key) const override;
    /// Every cached key, sorted (what the file holds once pending writes are flushed).
    std::vector<StoredValue> entries() const override;

    /// Full path of the database file.
    const std::string& path() const { return path_; }
    /// Number of transactions committed by `flush()` so far.
    int commits() const { return commits_; }
    /// Number of keys waiting for the next flush.
    std::size_t pending() const { return dirty_.size(); }
    /// Replaces the clock (seconds, steady) that spaces the retries; for tests.
    void set_clock(std::function<double()> now) { now_ = std::move(now); }

private:
    using Value = std::variant<int, float>;
    struct Entry {
        Value value;
        bool dirty = false;  // changed since the last flush
    };
    // Lets the cache be searched with a string_view without building a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using KeyEq = std::equal_to<>;
    using Cache = std::unordered_map<std::string, Entry, KeyHash, KeyEq>;

    void open_store();
    template <class T>
    void write(std::string_view key, T value);
    void mark_dirty(Cache::value_type& entry);
    bool commit(int busy_ms);
    void close_db();

    std::string path_;
    int lock_fd_ = -1;  // flock on settings.lock, held while the store is open
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_small_[kSmallRows] = {};  // 1 .. kSmallRows rows
    sqlite3_stmt* upsert_batch_ = nullptr;  // kBatch rows: far less work per row than one at a time
    Cache cache_;
    LastWritten<Cache::value_type> last_;  // the key written last, found again without a hash
    std::vector<Cache::value_type*> dirty_;  // map nodes do not move, so pointers stay valid
    sqlite3_stmt* read_ = nullptr;          // one key, for read_stored
    sqlite3_stmt* begin_ = nullptr;         // a commit's BEGIN IMMEDIATE, COMMIT and ROLLBACK
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int commits_ = 0;
    bool failing_ = false;  // last flush failed; report once per failure run
    std::string problem_;   // why the last commit failed
    double next_try_ = 0;   // while failing: no commit before this time
    double last_commit_ = -1e300;  // when the last commit went through
    std::function<double()> now_;
};

/// Another process has the data folder open; `dir()` names it.
class StoreInUse : public std::runtime_error {
public:
    explicit StoreInUse(std::string dir)
        : std::runtime_error("the data folder " + dir + " is in use by another process"), dir_(std::move(dir)) {}
    /// The data folder.
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace nr
