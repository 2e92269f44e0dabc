#include "platform/store/Preferences.h"

#include <sqlite3.h>

#include <cassert>
#include <cfloat>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Our own table name, so a database that is not ours (and has no such table) reads as unusable rather
// than being mixed with foreign data.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Sidecar files SQLite may keep beside a database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool somethingAt(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// A name beside `path` for the damaged file that no earlier damaged file holds; never overwrite one.
std::filesystem::path asideName(const std::filesystem::path& path) {
    const std::filesystem::path base = withSuffix(path, ".corrupt-" + utcStamp());
    std::filesystem::path candidate = base;
    for (int n = 2; somethingAt(candidate); ++n) candidate = withSuffix(base, "-" + std::to_string(n));
    return candidate;
}

// Moves a damaged database and its sidecars out of the way, keeping them for inspection.
void moveAside(const std::filesystem::path& path, const std::string& why) {
    const std::filesystem::path target = asideName(path);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        logWarning("Preferences: " + path.string() + " is unusable (" + why + ") and could not be moved aside (" +
                   ec.message() + "); starting with default values");
        return;
    }
    for (const char* sidecar : kSidecars) {
        const std::filesystem::path from = withSuffix(path, sidecar);
        if (somethingAt(from)) std::filesystem::rename(from, withSuffix(target, sidecar), ec);
    }
    logWarning("Preferences: " + path.string() + " is unusable (" + why + "); moved it to " + target.string() +
               " and started with default values");
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : errorText(db);
    sqlite3_free(message);
    return false;
}

bool quickCheckPasses(sqlite3* db, std::string& why) {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) {
        why = errorText(db);
        return false;
    }
    if (sqlite3_step(check.get()) != SQLITE_ROW) {
        why = errorText(db);
        return false;
    }
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (first != nullptr && std::string_view(first) == "ok") return true;
    why = std::string("integrity check failed: ") + (first ? first : "no answer");
    return false;
}

// Why the file at `path` cannot be a SQLite database, judged from its first bytes without letting SQLite
// open it: SQLite would discard a journal it cannot make sense of, and that journal is to be kept with
// the damaged file. An empty file is a valid empty database.
std::optional<std::string> headerProblem(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "a directory is in its place";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot be opened for reading: ") + std::strerror(errno);
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    char header[16];
    in.read(header, sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0 && in.eof()) return std::nullopt;
    if (got != sizeof header || std::string_view(header, sizeof header) != kMagic) return "not a database";
    return std::nullopt;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path databasePath) : path_(std::move(databasePath)) {
    assert(!path_.empty() && "use the default constructor for an in-memory store");
    if (!somethingAt(path_)) return;  // a first start: the first save creates the file
    std::string why;
    if (openDatabase(false, why) && loadRows(why)) return;
    closeDatabase();
    values_.clear();
    moveAside(path_, why);
}

Preferences::~Preferences() { closeDatabase(); }

int Preferences::getInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void Preferences::setInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void Preferences::setFloat(std::string_view key, float value) { values_.insert_or_assign(std::string(key), value); }

void Preferences::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Preferences::deleteAll() { values_.clear(); }

bool Preferences::save() {
    if (path_.empty()) return true;
    std::string why;
    if (db_ == nullptr && somethingAt(path_) && !openDatabase(false, why)) {
        // The file went bad since we last used it; our values in memory are the ones to keep.
        closeDatabase();
        moveAside(path_, why);
    }
    if ((db_ != nullptr || openDatabase(true, why)) && writeRows(why)) return true;
    logWarning("Preferences: could not save to " + path_.string() + " (" + why +
               "); the values stay in memory for the next save");
    // Reopen (and re-check) on the next save, in case the file itself was the trouble.
    closeDatabase();
    return false;
}

bool Preferences::openDatabase(bool create, std::string& why) {
    assert(db_ == nullptr);
    if (somethingAt(path_)) {
        if (const auto problem = headerProblem(path_)) {
            why = *problem;
            return false;
        }
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        why = errorText(db_);
        closeDatabase();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // A rollback journal with full syncs: a save is either wholly on disk or not at all.
    if (!exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", why) || !quickCheckPasses(db_, why) ||
        !exec(db_, kCreateTable, why)) {
        closeDatabase();
        return false;
    }
    return true;
}

void Preferences::closeDatabase() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Preferences::loadRows(std::string& why) {
    Statement select(db_, "SELECT key, value FROM preferences");
    if (!select.ok()) {
        why = errorText(db_);
        return false;
    }
    int skipped = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = columnText(select.get(), 0);
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                    ++skipped;
                } else {
                    values_.insert_or_assign(std::move(key), static_cast<int>(number));
                }
                break;
            }
            case SQLITE_FLOAT: {
                const double number = sqlite3_column_double(select.get(), 1);
                if (std::isfinite(number) && std::fabs(number) > FLT_MAX) {
                    ++skipped;
                } else {
                    values_.insert_or_assign(std::move(key), static_cast<float>(number));
                }
                break;
            }
            case SQLITE_TEXT: values_.insert_or_assign(std::move(key), columnText(select.get(), 1)); break;
            default: ++skipped; break;  // null or blob: never written by us
        }
    }
    if (rc != SQLITE_DONE) {
        why = errorText(db_);
        return false;
    }
    if (skipped > 0) {
        logWarning("Preferences: ignored " + std::to_string(skipped) + " entries of " + path_.string() +
                   " that are no int, float or text");
    }
    return true;
}

bool Preferences::writeRows(std::string& why) {
    if (!exec(db_, "BEGIN IMMEDIATE", why)) return false;
    Statement insert(db_, "INSERT INTO preferences (key, value) VALUES (?1, ?2)");
    bool ok = insert.ok() && exec(db_, "DELETE FROM preferences", why);
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
        sqlite3_stmt* stmt = insert.get();
        const std::string& key = it->first;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(stmt, 2, *i);
        } else if (const float* f = std::get_if<float>(&it->second)) {
            sqlite3_bind_double(stmt, 2, *f);
        } else {
            const std::string& text = std::get<std::string>(it->second);
            sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (ok && exec(db_, "COMMIT", why)) return true;
    if (why.empty()) why = errorText(db_);
    std::string ignored;
    exec(db_, "ROLLBACK", ignored);
    return false;
}

namespace {
std::unique_ptr<Preferences>& installed() {
    static std::unique_ptr<Preferences> store = std::make_unique<Preferences>();
    return store;
}
}  // namespace

Preferences& preferences() { return *installed(); }

void installPreferences(std::unique_ptr<Preferences> store) {
    installed() = store ? std::move(store) : std::make_unique<Preferences>();
}

}  // namespace engine
