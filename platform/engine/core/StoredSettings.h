#pragma once
// The game's stored settings: int, float and string values by key, kept in an SQLite file.
//
// The in-memory map is what the game reads; every Set or Delete is written through to the file
// at once, each in its own transaction. Writing never holds up a frame for long: when another
// process holds the file's write lock, a write waits at most a couple of milliseconds, then the
// change is kept and written on a later frame (RetryPendingWrites, called once a frame by the
// engine, no threads involved) together with every change made meanwhile; closing the store
// makes a last, longer attempt. A broken file never stops the game: it is moved aside
// and a fresh store takes its place, and when no file can be used at all the values live in
// memory until the game quits. Every such event is one line in the error log.
//
// A value the file holds but that cannot be read (its type tag and its stored value disagree, an
// int out of range, an unknown tag) is damaged: the key still exists (HasKey is true, so nothing
// takes it for a first start), it reads as the caller's default, and the file keeps the value
// untouched until the game writes or deletes that key.
//
// One store belongs to one thread (the main thread); it is not safe to share.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoredSettings {
public:
    /// Opens (creating if needed) the store at `path`; ":memory:" gives a throwaway store.
    /// A file SQLite cannot open or that fails its integrity check (quick_check must return
    /// exactly one row "ok"; SQLITE_NOTADB / SQLITE_CORRUPT count as corrupt) is moved aside to
    /// "<path>.corrupt-<YYYYmmdd-HHMMSS>" (with its -wal/-shm files), one clear error line is
    /// written to ErrorLog naming the file and the new name, and a fresh store is created at
    /// `path`. If even that fails (unwritable folder), the store falls back to ":memory:" with an
    /// error line: the game never crashes for its settings. The folder of `path` must exist.
    explicit StoredSettings(const std::string& path = ":memory:");
    /// Writes the changes still waiting for the file's lock (waiting up to 2 s for it; an error
    /// line names what could not be written), then closes the file.
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    /// The int stored under `key`; `defaultValue` when the key is absent, damaged or holds
    /// another type.
    /// Reads come from memory and never touch the file.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float stored under `key`; `defaultValue` when the key is absent or holds another type
    /// (an int key too: there is no conversion).
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    /// The string stored under `key`; `defaultValue` when the key is absent or holds another
    /// type.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Stores `value` under `key` (any bytes, the empty key too), replacing whatever the key held,
    /// of any type, and writes it to the file before returning (tens of µs on a desktop disk; do
    /// not call it every frame). A write that fails (the file locked by another process, a full
    /// disk) is logged once, the value holds in memory, and the change is written by a later
    /// RetryPendingWrites.
    void SetInt(std::string_view key, int value);
    /// As SetInt. Every float, NaN and the infinities included, reads back bit for bit after a
    /// restart, except that a NaN's payload is not kept.
    void SetFloat(std::string_view key, float value);
    /// As SetInt; `value` may hold any bytes.
    void SetString(std::string_view key, std::string_view value);

    /// Whether `key` holds a value of any type, a damaged one included: only a key that the
    /// file does not hold at all is absent.
    bool HasKey(std::string_view key) const;
    /// Whether `key` holds a value the file has but that cannot be read (see the top of this
    /// file); it reads as the default until it is written.
    bool IsDamaged(std::string_view key) const;
    /// Removes `key` from memory and the file; an absent key is not an error.
    void DeleteKey(std::string_view key);
    /// Removes every key from memory and the file.
    void DeleteAll();

    /// Once a frame (end of the frame): when earlier writes failed, tries them again, at most
    /// every 1, 2, 4... up to 32 calls while they keep failing; each try waits at most 2 ms for
    /// the lock. Does nothing when every change is written.
    void RetryPendingWrites();
    /// Whether changes are waiting to be written to the file.
    bool HasPendingWrites() const;

    /// The type and value of one key, for tools and the headless watch "settings.KEY".
    enum class Kind { Int, Float, String };
    /// A stored value: `kind` says which of `i`, `f`, `s` holds it; the others are zero/empty.
    struct Entry {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0;
        std::string s;
    };
    /// The entry under `key`, or nothing when the key is absent or damaged.
    std::optional<Entry> Find(std::string_view key) const;

    /// Every key that holds a readable value, in key order (a replay keeps what a run starts
    /// with).
    std::vector<std::string> Keys() const;

    /// The store in use: the path given, or ":memory:" after a fall-back.
    const std::string& Path() const;

    /// The default file: $XDG_DATA_HOME/arrowtime/settings.db, where an empty, unset or relative
    /// XDG_DATA_HOME means $HOME/.local/share (missing folders are created with mode 0700);
    /// ":memory:" when there is no home folder either. Never uses SDL_GetPrefPath. Call it on the
    /// main thread (it reads the environment).
    static std::string DefaultPath();

private:
    /// Opens `path` into db_ and merges its values into the cache (values already in the cache
    /// win). On failure the store is left closed and `reason` says why; returns the SQLite code.
    int Open(const std::string& path, std::string& reason);
    int PrepareStatements(std::string& reason);
    int LoadCache(const std::string& path, std::string& reason);
    void Close();
    /// Moves the unusable file at `path` aside and opens a fresh one holding the cache.
    void StartFresh(const std::string& path, const std::string& reason);
    /// Logs `errorLine` and carries on with a store in memory.
    void FallBackToMemory(const std::string& errorLine);
    /// Writes every cached value in one transaction (a fresh file after a recovery).
    void WriteWholeCache();
    void BindEntry(std::string_view key, const Entry& entry);
    /// Steps a bound write and resets it.
    int StepWrite(sqlite3_stmt* statement, std::string& reason);
    /// `key` changed in memory: write it now, or after the pending ones while the file is locked.
    void Changed(std::string_view key);
    /// Writes every pending change in one transaction; on failure keeps them for a retry (the
    /// first failure of a run of them logged), corruption recovered from once.
    void WritePending();
    /// The pending changes as a log line names them.
    std::string DescribePending() const;
    void Store(std::string_view key, Entry entry);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    /// The values the game sees; the file mirrors it.
    std::map<std::string, Entry, std::less<>> cache_;
    /// Keys whose value in the file cannot be read, with what the file holds instead.
    std::map<std::string, std::string, std::less<>> damaged_;
    /// Keys changed in memory and not yet in the file (written from the cache, or deleted when
    /// the cache no longer holds them), after removing every key when `pendingDeleteAll_`.
    std::set<std::string, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    /// The last write failed: changes wait for RetryPendingWrites.
    bool blocked_ = false;
    /// Calls of RetryPendingWrites between attempts (0: no failure yet), and left until the next.
    int retryInterval_ = 0;
    int framesUntilRetry_ = 0;
    /// A corrupt file found by a write was moved aside once already.
    bool recovered_ = false;
};

}  // namespace engine
