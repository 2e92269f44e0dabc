#include "platform/store/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/ServiceSlot.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/MoveAside.h"

namespace engine {
namespace {

// Our own table name, so a database that is not ours (and has no such table) is recognised rather than
// mixed with foreign data.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Sidecar files SQLite may keep beside a database; they belong to it and move with it.
constexpr std::string_view kSidecars[] = {"-journal", "-wal", "-shm"};

// How long a save or load waits for another process's lock before giving up for now.
constexpr int kBusyMilliseconds = 2000;

std::string errorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// What a SQLite failure means for the file: only a malformed or foreign file is damage; a lock, a
// permission or an I/O error says nothing about its content.
Status sqliteFailure(sqlite3* db, int rc, const std::string& what) {
    const std::string why = what + ": " + errorText(db);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Status::damaged(why);
        case SQLITE_FULL:
            return Status::failure(why);
        default:
            return Status::unavailable(why);  // BUSY, LOCKED, PERM, READONLY, CANTOPEN, IOERR, AUTH, ...
    }
}

int lastCode(sqlite3* db) {
    return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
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

Status exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return Status::success();
    const std::string text = message ? message : errorText(db);
    sqlite3_free(message);
    return sqliteFailure(db, lastCode(db) != SQLITE_OK ? lastCode(db) : rc,
                         std::string(sql).substr(0, 40) + " (" + text + ")");
}

Status quickCheck(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return sqliteFailure(db, lastCode(db), "integrity check");
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return sqliteFailure(db, lastCode(db), "integrity check");
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (first != nullptr && std::string_view(first) == "ok") return Status::success();
    return Status::damaged(std::string("integrity check failed: ") + (first ? first : "no answer"));
}

// Whether the database holds our table with our columns. A database with no tables at all is a fresh
// one of ours (SQLite makes such a file before the first table); one with only other tables is foreign.
Status checkSchema(sqlite3* db) {
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables.ok()) return sqliteFailure(db, lastCode(db), "reading the schema");
    bool ours = false;
    std::string others;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        const std::string_view table = name ? name : "";
        if (table == "preferences") {
            ours = true;
        } else {
            others += (others.empty() ? "" : ", ") + std::string(table);
        }
    }
    if (rc != SQLITE_DONE) return sqliteFailure(db, lastCode(db), "reading the schema");
    if (ours) {
        Statement columns(db, "SELECT key, value FROM preferences LIMIT 0");
        if (!columns.ok())
            return Status::damaged("not our database: its preferences table has other columns");
        return Status::success();
    }
    if (!others.empty())
        return Status::damaged("not our database: it holds the tables " + others + " and not ours");
    return Status::success();
}

// The first bytes of the file, judged without letting SQLite open it: SQLite would discard a journal it
// cannot make sense of, and that journal is to be kept with the damaged file. An empty file is a valid
// empty database. Only regular files are opened, and without blocking, so a FIFO cannot hang start-up.
Status checkHeader(const std::filesystem::path& path) {
    if (Status there = regularFileAt(path.string()); !there.ok()) return there;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Status::unavailable(std::string("cannot open it for reading: ") + std::strerror(errno));
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    char header[16];
    std::size_t got = 0;
    int readError = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (readError != 0)
        return Status::unavailable(std::string("cannot read it: ") + std::strerror(readError));
    if (got == 0) return Status::success();
    if (got != sizeof header || std::string_view(header, sizeof header) != kMagic)
        return Status::damaged("not a database");
    return Status::success();
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// A "file:" address for SQLite's URI form; everything but letters, digits and "/-._~" is %-escaped,
// so a "?" or "#" in the folder's name is part of the path.
std::string sqliteFileUri(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : std::filesystem::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// Something other than a plain file (a folder, a link, a FIFO) where SQLite keeps the database's journal.
bool journalUnusable(const std::filesystem::path& database) {
    struct stat info {};
    const std::string journal = database.string() + "-journal";
    if (::lstat(journal.c_str(), &info) != 0) return errno != ENOENT;
    return !S_ISREG(info.st_mode);
}

bool nothingAt(const std::filesystem::path& path) {
    return regularFileAt(path.string()).is(Failure::Missing);
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path databasePath) : path_(std::move(databasePath)) {
    assert(!path_.empty() && "use the default constructor for an in-memory store");
    loadStatus_ = load();
    if (loadStatus_.ok()) return;
    closeDatabase();
    values_.clear();
    if (loadStatus_.is(Failure::Damaged)) {
        setAside(loadStatus_);
        return;
    }
    heldBack_ = true;
    // What cannot be written may still be read: the player's stored values are used for this run, and
    // no save writes over the file.
    if (Status read = loadReadOnly(); read.ok()) {
        logWarning("Preferences: cannot write " + path_.string() + " (" + loadStatus_.error +
                   "); playing with its stored values, which will not be saved over this time");
        return;
    }
    closeDatabase();
    values_.clear();
    logWarning("Preferences: cannot use " + path_.string() + " (" + loadStatus_.error +
               "); left it in place, playing with default values that will not be saved over it this time");
}

Status Preferences::loadReadOnly() {
    assert(db_ == nullptr);
    if (Status header = checkHeader(path_); !header.ok()) return header;
    // A journal that is a folder, a link or a device cannot be read or rolled back: SQLite is told the
    // file will not change (immutable), so it neither looks for the journal nor takes locks.
    const bool immutable = journalUnusable(path_);
    const std::string uri = sqliteFileUri(path_) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
    if (const int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        rc != SQLITE_OK)
        return sqliteFailure(db_, rc, "cannot open it to read");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    Status status = quickCheck(db_);
    if (status.ok()) status = checkSchema(db_);
    if (status.ok()) status = loadRows();
    closeDatabase();  // never written through: nothing to keep open
    return status;
}

Preferences::~Preferences() {
    closeDatabase();
}

Status Preferences::load() {
    if (nothingAt(path_)) return Status::success();  // a first start: the first save creates the file
    // SQLite would write its journal through a link, or fail on a folder at every save: a journal that
    // is not a plain file makes the database one to read, never to write.
    if (journalUnusable(path_)) return Status::unavailable("its journal is not a plain file");
    if (Status opened = openDatabase(false); !opened.ok()) return opened;
    return loadRows();
}

void Preferences::setAside(const Status& why) {
    const bool foreign = why.error.rfind("not our database", 0) == 0;
    Result<std::string> moved = moveAside(path_.string(), foreign ? "foreign" : "corrupt", kSidecars);
    if (!moved.ok()) {
        heldBack_ = true;
        logWarning("Preferences: " + path_.string() + " is unusable (" + why.error +
                   ") and could not be moved aside (" + moved.error() +
                   "); left it in place, playing with default values");
        return;
    }
    logWarning("Preferences: " + path_.string() + " is unusable (" + why.error + "); moved it to " +
               moved.value() + " and started with default values");
}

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

void Preferences::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Preferences::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Preferences::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::deleteAll() {
    values_.clear();
    dirty_ = true;
}

Status Preferences::save() {
    if (path_.empty()) return Status::success();
    if (heldBack_) {
        Status refused = Status::unavailable("not saving over " + path_.string() + ": " + loadStatus_.error);
        if (!saveRefusalLogged_)
            logWarning("Preferences: " + refused.error + "; the values of this run stay in memory");
        saveRefusalLogged_ = true;
        return refused;
    }
    if (!dirty_ && db_ != nullptr) return Status::success();
    Status status;
    if (db_ == nullptr && !nothingAt(path_)) {
        status = openDatabase(false);
        if (status.is(Failure::Damaged)) {
            // The file went bad since we last used it; our values in memory are the ones to keep.
            closeDatabase();
            setAside(status);
            if (heldBack_) return status;
            status = Status::success();
        }
    }
    if (status.ok() && db_ == nullptr) status = openDatabase(true);
    if (status.ok()) status = writeRows();
    if (status.ok()) {
        dirty_ = false;
        lastSaveError_.clear();
        return status;
    }
    // Said once per reason: save points come often, and the same refusal at each says nothing new.
    if (status.error != lastSaveError_) {
        logWarning("Preferences: could not save to " + path_.string() + " (" + status.error +
                   "); the values stay in memory for the next save");
    }
    lastSaveError_ = status.error;
    // Reopen (and re-check) on the next save, in case the file itself was the trouble.
    closeDatabase();
    return status;
}

Status Preferences::openDatabase(bool create) {
    assert(db_ == nullptr);
    if (!nothingAt(path_)) {
        if (Status header = checkHeader(path_); !header.ok()) return header;
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
        Status failed = sqliteFailure(db_, rc, "cannot open");
        closeDatabase();
        return failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // A rollback journal with full syncs: a save is either wholly on disk or not at all.
    Status status = exec(db_, "PRAGMA journal_mode=DELETE");
    if (status.ok()) status = exec(db_, "PRAGMA synchronous=FULL");
    if (status.ok()) status = quickCheck(db_);
    if (status.ok()) status = checkSchema(db_);
    // SQLite opens a file it may not write (mode 0444, a newer format version) read-only without saying
    // so; every save would then fail. It is a file to leave alone, like one we cannot read.
    if (status.ok() && sqlite3_db_readonly(db_, "main") == 1)
        status = Status::unavailable("it can only be read, not written");
    if (!status.ok()) closeDatabase();
    return status;
}

void Preferences::closeDatabase() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

Status Preferences::loadRows() {
    Statement select(db_, "SELECT key, value FROM preferences");
    if (!select.ok()) {
        // No table yet: a database of ours that was never saved into.
        if (sqlite3_errcode(db_) == SQLITE_ERROR) return Status::success();
        return sqliteFailure(db_, lastCode(db_), "reading the values");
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
            case SQLITE_TEXT:
                values_.insert_or_assign(std::move(key), columnText(select.get(), 1));
                break;
            default:
                ++skipped;
                break;  // null or blob: never written by us
        }
    }
    if (rc != SQLITE_DONE) return sqliteFailure(db_, lastCode(db_), "reading the values");
    if (skipped > 0) {
        logWarning("Preferences: ignored " + std::to_string(skipped) + " entries of " + path_.string() +
                   " that are no int, float or text");
    }
    return Status::success();
}

Status Preferences::writeRows() {
    if (Status begun = exec(db_, "BEGIN IMMEDIATE"); !begun.ok()) return begun;
    Status status = exec(db_, kCreateTable);
    Statement insert(db_, "INSERT INTO preferences (key, value) VALUES (?1, ?2)");
    if (status.ok() && !insert.ok()) status = sqliteFailure(db_, lastCode(db_), "preparing the save");
    if (status.ok()) status = exec(db_, "DELETE FROM preferences");
    for (auto it = values_.begin(); status.ok() && it != values_.end(); ++it) {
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
        if (sqlite3_step(stmt) != SQLITE_DONE) status = sqliteFailure(db_, lastCode(db_), "writing a value");
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (status.ok()) status = exec(db_, "COMMIT");
    if (status.ok()) return status;
    exec(db_, "ROLLBACK").ignore();  // the failure above is the one to report
    return status;
}

namespace {
ServiceSlot<Preferences>& installed() {
    static ServiceSlot<Preferences> store;
    return store;
}
}  // namespace

Preferences& preferences() {
    return installed().get();
}

void installPreferences(std::unique_ptr<Preferences> store) {
    installed().install(std::move(store));
}

}  // namespace engine
