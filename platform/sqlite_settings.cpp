#include "platform/sqlite_settings.hpp"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace nr {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL "
    "CHECK(type IN ('int','float')), value NOT NULL)";
// Rows per statement of a batched write; larger batches measured no faster.
constexpr int kBatch = 50;
// Up to this many rows go in one statement of exactly that many rows, and a commit of no more is
// that statement alone: a statement is a transaction of its own, so a frame's usual commit (the
// money and the life) runs one statement instead of four.
constexpr int kSmall = SqliteSettings::kSmallRows;
// SQLite stores a NaN real as NULL, which the NOT NULL column refuses.
constexpr std::string_view kNanText = "NaN";
// Opening and the last flush may wait this long for a lock another program (a backup, the
// sqlite3 shell) holds; a frame's flush never waits.
constexpr int kBusyTimeoutMs = 2000;
// While commits fail, a new try comes at most this often.
constexpr double kRetrySeconds = 1.0;
// A commit's own statements.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";

// INSERT ... ON CONFLICT(key) DO UPDATE for `rows` rows of (key, type, value) parameters.
std::string upsert_sql(int rows) {
    std::string sql = "INSERT INTO settings(key, type, value) VALUES ";
    for (int i = 0; i < rows; ++i) sql += i ? ", (?, ?, ?)" : "(?, ?, ?)";
    return sql + " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
}

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbDeleter>;

// The file holds something that is not our store; the caller moves it aside.
struct Broken {
    std::string reason;
};

// An SQLite error while opening: Broken when the file is not a database (moved aside), a
// runtime_error for anything else (locked, no rights), which the app reports.
[[noreturn]] void fail_sql(sqlite3* db, int rc, const std::string& what, const std::string& path) {
    const int primary = rc & 0xff;
    std::string msg = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT)
        throw Broken{msg};
    throw std::runtime_error("settings: cannot open " + path + ": " + msg);
}

Stmt prepare(sqlite3* db, const char* sql, const std::string& path, const char* what = nullptr) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) fail_sql(db, rc, what ? what : std::string("preparing \"") + sql + "\"", path);
    return stmt;
}

// SQLite's check reports span lines; the report to the player is one line.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    constexpr std::size_t kMax = 160;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// Runs a statement that returns at most one interesting row; returns its first column as text.
std::optional<std::string> query_text(sqlite3* db, const char* sql, const std::string& path) {
    Stmt stmt = prepare(db, sql, path);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) fail_sql(db, rc, std::string("running \"") + sql + "\"", path);
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

std::string row_key(sqlite3_stmt* stmt) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
}

const char* type_name(int sqlite_type) {
    switch (sqlite_type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "a blob";
        default: return "null";
    }
}

float to_float(double d) {
    // Out-of-range doubles become infinities on purpose, not by an undefined cast.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

int clamp_int(sqlite3_int64 v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool same(const std::variant<int, float>& stored, int value) {
    const int* i = std::get_if<int>(&stored);
    return i && *i == value;
}

bool same(const std::variant<int, float>& stored, float value) {
    const float* f = std::get_if<float>(&stored);
    // Bitwise, so that writing NaN over NaN counts as unchanged and 0 over -0 does not.
    return f && std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(value);
}

// Looks at the header without SQLite, which would otherwise start using -wal/-shm files lying
// next to a file that is not a database.
void check_header(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0) return;  // missing or empty: SQLite makes a fresh database
    if (size < 100) throw Broken{"not an SQLite database (" + std::to_string(size) + " bytes)"};
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::string head(kMagic.size(), '\0');
    std::ifstream in(path, std::ios::binary);
    // Unreadable is not broken: SQLite then fails to open it and says why.
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return;
    if (head != kMagic) throw Broken{"not an SQLite database"};
}

// SQLite opens a file it may not write read-only without a word, and some faults (a directory
// where the -shm file goes, a full disk) show only when a page is written. So a store is only
// taken once a real commit went through: the schema version rewritten with its own value.
void check_writable(sqlite3* db, const std::string& path) {
    auto refuse = [&](const std::string& reason) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw std::runtime_error("settings: cannot write " + path + ": " + reason);
    };
    if (sqlite3_db_readonly(db, "main") == 1) refuse("the file is read-only for this user");
    const auto version = query_text(db, "PRAGMA user_version", path).value_or("0");
    const std::string sql = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(std::stoll(version)) + "; COMMIT";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) refuse(sqlite3_errmsg(db));
}

// Opens and checks the file; on success returns the open connection and fills `rows`.
template <class Map>
Db open_checked(const std::string& path, Map& rows) {
    check_header(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) fail_sql(db.get(), rc, "opening", path);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known good, closing must not checkpoint a WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    {
        Stmt check = prepare(db.get(), "PRAGMA quick_check", path, "checking");
        const int step = sqlite3_step(check.get());
        if (step != SQLITE_ROW) fail_sql(db.get(), step, "checking", path);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string result = text ? text : "";
        if (result != "ok") throw Broken{"quick_check: " + one_line(result)};
    }

    const bool has_table =
        query_text(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'", path)
            .has_value();
    if (has_table) {
        Stmt cols = prepare(db.get(), "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", path);
        std::string found;
        bool key_is_pk = false;
        int step;
        while ((step = sqlite3_step(cols.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 0));
            const std::string col = name ? name : "";
            if (col == "key" && sqlite3_column_int(cols.get(), 1) == 1) key_is_pk = true;
            found += (found.empty() ? "" : ", ") + col;
        }
        if (step != SQLITE_DONE) fail_sql(db.get(), step, "reading the settings columns", path);
        if (found != "key, type, value" || !key_is_pk)
            throw Broken{"the settings table has columns (" + found + ")" +
                         (found == "key, type, value" ? " without key as primary key" : "")};
    } else {
        const auto count = query_text(db.get(), "SELECT count(*) FROM sqlite_master", path);
        if (count && *count != "0") throw Broken{"no settings table, but " + *count + " other schema entries"};
    }

    // A frame's commit writes every page it changed, whole, into the log; the table is small, so
    // small pages make that copy and its checksum a quarter of the default's. Only a file without
    // pages takes it (before WAL writes the first one); an older store keeps the size it has.
    if (!has_table) query_text(db.get(), "PRAGMA page_size = 1024", path);
    // WAL may be unavailable (some network file systems); the store still works without it.
    query_text(db.get(), "PRAGMA journal_mode = WAL", path);
    query_text(db.get(), "PRAGMA synchronous = NORMAL", path);
    if (!has_table) {
        char* err = nullptr;
        const int made = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, &err);
        sqlite3_free(err);
        if (made != SQLITE_OK) fail_sql(db.get(), made, "creating the settings table", path);
    }

    Stmt select = prepare(db.get(), "SELECT key, type, value FROM settings", path);
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
            std::cerr << "settings: skipped a row without a key in " << path << '\n';
            continue;
        }
        std::string key = row_key(s);
        const auto* type_text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const std::string type = type_text ? type_text : "";
        const int vt = sqlite3_column_type(s, 2);
        if (type == "int" && vt == SQLITE_INTEGER) {
            rows[std::move(key)] = {clamp_int(sqlite3_column_int64(s, 2))};
        } else if (type == "float" && vt == SQLITE_FLOAT) {
            rows[std::move(key)] = {to_float(sqlite3_column_double(s, 2))};
        } else if (type == "float" && vt == SQLITE_INTEGER) {
            rows[std::move(key)] = {static_cast<float>(sqlite3_column_int64(s, 2))};
        } else if (type == "float" && vt == SQLITE_TEXT &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))) == kNanText) {
            rows[std::move(key)] = {std::numeric_limits<float>::quiet_NaN()};
        } else {
            std::cerr << "settings: skipped row '" << key << "' in " << path << ": type '" << type
                      << "' but the value is " << type_name(vt) << '\n';
        }
    }
    if (step != SQLITE_DONE) fail_sql(db.get(), step, "reading the settings", path);

    check_writable(db.get(), path);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
}

// Renames the broken file and its companions to a name not used yet; throws when that fails,
// because a fresh store must never be made on top of it.
std::string move_aside(const std::string& path) {
    const std::string stamp = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
    auto taken = [](const std::string& base) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(base, ec))) return true;
        for (const char* c : kCompanions)
            if (fs::exists(fs::symlink_status(base + c, ec))) return true;
        return false;
    };
    std::string target = stamp;
    for (int n = 2; taken(target); ++n) target = stamp + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) throw std::runtime_error("settings: " + path + " is broken and cannot be moved to " + target + ": " + ec.message());
    for (const char* c : kCompanions) {
        const std::string from = path + c;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + c, ec);
        if (ec) throw std::runtime_error("settings: cannot move " + from + " to " + target + c + ": " + ec.message());
    }
    return target;
}

}  // namespace

namespace {

// Takes the folder's lock, or throws: StoreInUse when another process holds it.
int lock_folder(const std::string& dir) {
    const std::string file = (fs::path(dir) / "settings.lock").string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("settings: cannot write " + file + ": " + std::strerror(errno));
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw StoreInUse(dir);
        throw std::runtime_error("settings: cannot lock " + file + ": " + std::strerror(err));
    }
    return fd;
}

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SqliteSettings::SqliteSettings(const std::string& dir) : now_(steady_seconds) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw std::runtime_error("settings: cannot create the data directory " + dir + ": " + ec.message());
    if (!fs::is_directory(dir, ec)) throw std::runtime_error("settings: the data directory " + dir + " is not a directory");
    path_ = (fs::path(dir) / "settings.db").string();
    lock_fd_ = lock_folder(dir);
    try {
        open_store();
    } catch (...) {
        close_db();
        ::close(lock_fd_);
        throw;
    }
}

SqliteSettings::~SqliteSettings() {
    // The app's own last flush came before; this one only catches owners that made none.
    flush();
    close_db();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

void SqliteSettings::open_store() {
    Db db;
    try {
        db = open_checked(path_, cache_);
    } catch (const Broken& broken) {
        last_.forget();
        cache_.clear();
        const std::string target = move_aside(path_);
        std::cerr << "settings: " << path_ << " is not a valid settings store (" << broken.reason << "); moved it to "
                  << target << " and started a fresh store\n";
        try {
            db = open_checked(path_, cache_);
        } catch (const Broken& again) {
            throw std::runtime_error("settings: a fresh store at " + path_ + " is not usable: " + again.reason);
        }
    }
    for (int rows = 1; rows <= kSmall; ++rows)
        upsert_small_[rows - 1] = prepare(db.get(), upsert_sql(rows).c_str(), path_).release();
    upsert_batch_ = prepare(db.get(), upsert_sql(kBatch).c_str(), path_).release();
    read_ = prepare(db.get(), "SELECT type, value FROM settings WHERE key = ?", path_).release();
    // Prepared once: parsing them again at every commit cost a quarter of the commit's work.
    begin_ = prepare(db.get(), kBegin, path_).release();
    commit_ = prepare(db.get(), kCommit, path_).release();
    rollback_ = prepare(db.get(), "ROLLBACK", path_).release();
    sqlite3_busy_timeout(db.get(), 0);
    db_ = db.release();
}

void SqliteSettings::close_db() {
    for (sqlite3_stmt*& small : upsert_small_) {
        sqlite3_finalize(small);
        small = nullptr;
    }
    sqlite3_finalize(upsert_batch_);
    sqlite3_finalize(read_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    upsert_batch_ = read_ = begin_ = commit_ = rollback_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteSettings::get_int(std::string_view key, int def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    if (const int* v = std::get_if<int>(&it->second.value)) return *v;
    return def;
}

float SqliteSettings::get_float(std::string_view key, float def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    if (const float* v = std::get_if<float>(&it->second.value)) return *v;
    return def;
}

void SqliteSettings::set_int(std::string_view key, int value) { write(key, value); }

void SqliteSettings::set_float(std::string_view key, float value) { write(key, value); }

// Typed, like the compare with the cached value: a variant made for the call and read back at
// once stalled every write (the money, on every hit) on its way through memory.
template <class T>
void SqliteSettings::write(std::string_view key, T value) {
    Cache::value_type* entry = last_.find(key);
    if (!entry) {
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            entry = &*cache_.emplace(std::string(key), Entry{Value(value)}).first;
            last_.remember(entry);
            mark_dirty(*entry);
            return;
        }
        entry = &*it;
        last_.remember(entry);
    }
    if (same(entry->second.value, value)) return;
    entry->second.value = value;
    mark_dirty(*entry);
}

void SqliteSettings::mark_dirty(Cache::value_type& entry) {
    if (entry.second.dirty) return;
    entry.second.dirty = true;
    dirty_.push_back(&entry);
}

bool SqliteSettings::flush() {
    if (dirty_.empty()) return true;
    if (failing_ && now_() < next_try_) return false;
    return commit(0);
}

bool SqliteSettings::flush_frame() {
    if (dirty_.empty()) return true;
    // While commits fail, flush() spaces the tries itself.
    if (!failing_ && now_() - last_commit_ < kGroupSeconds) return false;
    return flush();
}

bool SqliteSettings::flush_final() {
    if (dirty_.empty()) return true;
    return commit(kBusyTimeoutMs);
}

ReadBack SqliteSettings::read_stored(std::string_view key) const {
    if (!read_) return std::monostate{};
    sqlite3_reset(read_);
    sqlite3_bind_text(read_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    ReadBack found;
    if (sqlite3_step(read_) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(read_, 0));
        const std::string type = t ? t : "";
        const int vt = sqlite3_column_type(read_, 1);
        if (type == "int" && vt == SQLITE_INTEGER) {
            found = clamp_int(sqlite3_column_int64(read_, 1));
        } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER)) {
            found = to_float(sqlite3_column_double(read_, 1));
        } else if (type == "float" && vt == SQLITE_TEXT &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(read_, 1))) == kNanText) {
            found = std::numeric_limits<float>::quiet_NaN();
        }
    }
    sqlite3_reset(read_);
    return found;
}

bool SqliteSettings::commit(int busy_ms) {
    if (!db_) return false;
    std::string error, reason;
    // Runs one of the prepared transaction statements; `sql` names it in the report.
    auto exec = [&](sqlite3_stmt* stmt, const char* sql) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && error.empty()) {
            reason = sqlite3_errmsg(db_);
            error = std::string(sql) + ": " + reason;
        }
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    // Binds dirty_[first .. first + rows) to `stmt` and runs it; false on a database error.
    auto put = [&](sqlite3_stmt* stmt, std::size_t first, int rows) {
        sqlite3_reset(stmt);
        for (int r = 0; r < rows; ++r) {
            const auto& [key, entry] = *dirty_[first + static_cast<std::size_t>(r)];
            const int col = 3 * r + 1;
            // The keys live in the cache nodes, which stay put during the flush.
            sqlite3_bind_text(stmt, col, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&entry.value)) {
                sqlite3_bind_text(stmt, col + 1, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int(stmt, col + 2, *i);
            } else {
                const float f = std::get<float>(entry.value);
                sqlite3_bind_text(stmt, col + 1, "float", 5, SQLITE_STATIC);
                if (std::isnan(f))
                    sqlite3_bind_text(stmt, col + 2, kNanText.data(), static_cast<int>(kNanText.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_double(stmt, col + 2, f);
            }
        }
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        if (!done) {
            reason = sqlite3_errmsg(db_);
            error = "writing: " + reason;
        }
        sqlite3_reset(stmt);
        return done;
    };

    // A statement of `rows` rows, for rows <= kSmall.
    auto small = [&](std::size_t rows) { return upsert_small_[rows - 1]; };
    sqlite3_busy_timeout(db_, busy_ms);
    if (dirty_.size() <= static_cast<std::size_t>(kSmall)) {
        put(small(dirty_.size()), 0, static_cast<int>(dirty_.size()));
    } else if (exec(begin_, kBegin)) {
        std::size_t i = 0;
        bool ok = true;
        for (; ok && i + kBatch <= dirty_.size(); i += kBatch) ok = put(upsert_batch_, i, kBatch);
        while (ok && i < dirty_.size()) {
            const std::size_t rows = std::min(dirty_.size() - i, static_cast<std::size_t>(kSmall));
            ok = put(small(rows), i, static_cast<int>(rows));
            i += rows;
        }
        if (ok) exec(commit_, kCommit);
        if (!error.empty() && !sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
    }
    sqlite3_busy_timeout(db_, 0);

    if (!error.empty()) {
        if (!failing_)
            std::cerr << "settings: cannot save " << dirty_.size() << " change(s) to " << path_ << " (" << error
                      << "); will retry\n";
        failing_ = true;
        problem_ = reason;
        next_try_ = now_() + kRetrySeconds;
        return false;
    }
    if (failing_) std::cerr << "settings: saving to " << path_ << " works again\n";
    failing_ = false;
    problem_.clear();
    ++commits_;
    last_commit_ = now_();
    for (auto* node : dirty_) node->second.dirty = false;
    dirty_.clear();
    return true;
}

std::vector<StoredValue> SqliteSettings::entries() const {
    std::vector<StoredValue> all;
    all.reserve(cache_.size());
    for (const auto& [key, entry] : cache_) all.push_back({key, entry.value});
    std::sort(all.begin(), all.end(), [](const StoredValue& a, const StoredValue& b) { return a.key < b.key; });
    return all;
}

}  // namespace nr
