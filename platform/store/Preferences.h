#pragma once
// The key-value preference store: the player's settings and progress outside the level file. Values are
// typed (int, float, string) and live in memory; save() writes them all to a SQLite database in one
// transaction, so a crash loses at most the changes since the last save, never the file. When to save
// is the program's choice (the game saves at its save moments and on a clean exit).
//
// A bad database never stops the game, and stored progress is never given up on a guess:
//   * damaged (not a database, malformed, a bad header): the store starts empty, the file is moved aside
//     with its journal as "<name>.corrupt-<UTC yyyymmddThhmmssZ>", and the next save writes a fresh one;
//   * not ours (a SQLite file without our table, or with it renamed): moved aside as "<name>.foreign-<UTC>"
//     and logged, never extended with our table;
//   * only unusable for now (locked by another process after a 2 s wait, no permission, an I/O error, a
//     folder, FIFO or device in its place): left where it is, untouched, and every save of this run is
//     refused, so the file is never written over. A file that can still be read (one that may not be
//     written, in a read-only folder, or beside a journal that is a folder or a link) is read without
//     writing, immutably when its journal is unusable, and its values are played with; otherwise the
//     store plays with defaults in memory.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Status.h"

struct sqlite3;

namespace engine {

class Preferences {
public:
    /// An in-memory store with no file behind it; save() keeps nothing and reports success.
    Preferences();
    /// A store backed by the SQLite database at `databasePath`, loaded now. A missing file means an empty
    /// store (the file is created by the first save); the other outcomes are above, each logged once.
    explicit Preferences(std::filesystem::path databasePath);
    virtual ~Preferences();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The value stored under `key`, or `defaultValue` when the key is absent or holds another type.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores `value` under `key` in memory, replacing any value of any type. Reaches the file on save().
    /// Virtual so a test or tool can observe the writes of a subsystem by wrapping the store.
    virtual void setInt(std::string_view key, int value);
    virtual void setFloat(std::string_view key, float value);
    virtual void setString(std::string_view key, std::string_view value);

    /// Whether `key` holds a value of any type.
    bool hasKey(std::string_view key) const;
    /// Removes `key` (nothing when absent) / every key. Reaches the file on save().
    virtual void deleteKey(std::string_view key);
    virtual void deleteAll();

    /// Writes every value to the database in one transaction, replacing what the file held, when anything
    /// changed since the last save. Fails (and logs why) when the file could not be written; the values stay
    /// in memory for a later try. Fails Unavailable, without touching the file, for a file held back at load.
    Status save();

    /// True when the file was left in place at load and this store will not write it.
    bool heldBack() const { return heldBack_; }

    using Value = std::variant<int, float, std::string>;
    /// Every key with its value, in key order (for the driver's dump).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    /// The database file, empty for an in-memory store.
    const std::filesystem::path& databasePath() const { return path_; }

private:
    Status load();
    Status loadReadOnly();
    Status openDatabase(bool create);
    void closeDatabase();
    Status loadRows();
    Status writeRows();
    void setAside(const Status& why);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    Status loadStatus_;
    bool heldBack_ = false;
    bool dirty_ = false;  // values changed since they last reached the file
    bool saveRefusalLogged_ = false;
    std::string lastSaveError_;  // the reason of the last failed save, logged once
    std::map<std::string, Value, std::less<>> values_;
};

/// The store the game reads and writes. Process-wide, main thread only. Until installPreferences() is
/// called it is an in-memory store.
Preferences& preferences();

/// Makes `store` the process-wide store, destroying the previous one without saving it (save first if
/// that is wanted). A null `store` installs a fresh in-memory store.
void installPreferences(std::unique_ptr<Preferences> store);

}  // namespace engine
