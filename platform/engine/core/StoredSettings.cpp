#include "platform/engine/core/StoredSettings.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kMemory = ":memory:";
constexpr const char* kFileName = "settings.db";
constexpr int kSchemaVersion = 1;
// Type tags as written in the file: never renumber them.
constexpr int kTagInt = 1;
constexpr int kTagFloat = 2;
constexpr int kTagString = 3;
// How long opening the file waits for another process holding it (a second game running), ms:
// once, at start-up, where a wait costs no frame.
constexpr int kOpenBusyTimeoutMs = 1000;
// How long a write during play waits for that lock, ms: a small part of a frame. A write the
// lock refuses is kept and tried again on later frames.
constexpr int kWriteBusyTimeoutMs = 2;
// The last attempt when the store closes (the game quitting) may wait this long, ms.
constexpr int kCloseBusyTimeoutMs = 2000;
// Frames between two attempts while the file stays locked: doubling from 1 up to this.
constexpr int kMaxRetryInterval = 32;
// Keys a "could not write" line names before it says how many more there are.
constexpr size_t kKeysNamed = 4;

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value ANY) STRICT, WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kEraseSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kEraseAllSql = "DELETE FROM settings";
constexpr const char* kLoadSql = "SELECT key, type, value FROM settings";

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that say nothing against the file itself: moving a good file aside for them would
// throw the player's settings away.
bool LeavesFileAlone(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Closing a connection normally checkpoints its -wal into the database and deletes it; a broken
// file is to be kept exactly as it was found.
void KeepFilesAsFound(sqlite3* db) {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Error-log events are one line each, whatever SQLite or quick_check wrote.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, and a null pointer would bind SQL NULL.
    const char* data = text.empty() ? "" : text.data();
    sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int Fail(sqlite3* db, int code, std::string& reason) {
    reason = OneLine(sqlite3_errmsg(db));
    return code;
}

int Exec(sqlite3* db, const char* sql, std::string& reason) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? code : Fail(db, code, reason);
}

// Runs a one-row query and gives its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& value, std::string& reason) {
    sqlite3_stmt* query = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(query);
    if (code == SQLITE_ROW) value = ColumnText(query, 0);
    if (code != SQLITE_ROW && code != SQLITE_DONE) Fail(db, code, reason);
    sqlite3_finalize(query);
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

// A sound file answers exactly one row "ok"; a damaged one answers rows of findings, or fails
// outright with SQLITE_NOTADB / SQLITE_CORRUPT.
int CheckIntegrity(sqlite3* db, std::string& reason) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK) return Fail(db, code, reason);
    int rows = 0;
    std::string first;
    while ((code = sqlite3_step(check)) == SQLITE_ROW) {
        if (rows++ == 0) first = ColumnText(check, 0);
    }
    if (code != SQLITE_DONE) Fail(db, code, reason);
    sqlite3_finalize(check);
    if (code != SQLITE_DONE) return code;
    if (rows == 1 && first == "ok") return SQLITE_OK;
    // The first finding is enough to name the fault; quick_check may list hundreds.
    constexpr size_t kMaxFinding = 160;
    if (first.size() > kMaxFinding) first = first.substr(0, kMaxFinding) + "...";
    reason = OneLine("integrity check: " + first);
    return SQLITE_CORRUPT;
}

int ConfigureFile(sqlite3* db, const std::string& path, std::string& reason) {
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    std::string mode;
    int code = QueryText(db, "PRAGMA journal_mode=WAL", mode, reason);
    if (code != SQLITE_OK) return code;
    if (mode != "wal" && mode != "memory") {
        ErrorLog::Warn(
            fmt::format("settings: '{}' cannot use a write-ahead log (journal mode {}); "
                        "saving will be slower",
                        path, mode));
    }
    if ((code = Exec(db, "PRAGMA synchronous=NORMAL", reason)) != SQLITE_OK) return code;
    if ((code = Exec(db, kSchemaSql, reason)) != SQLITE_OK) return code;
    std::string version;
    if ((code = QueryText(db, "PRAGMA user_version", version, reason)) != SQLITE_OK) return code;
    if (version != "0") return SQLITE_OK;
    const std::string setVersion = fmt::format("PRAGMA user_version={}", kSchemaVersion);
    return Exec(db, setVersion.c_str(), reason);
}

// The value of one row, or nothing when the row does not hold what its type tag says; `why`
// then says what it holds instead.
std::optional<StoredSettings::Entry> DecodeValue(sqlite3_stmt* row, std::string& why) {
    using Kind = StoredSettings::Kind;
    const int tag = sqlite3_column_int(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    StoredSettings::Entry entry;
    if (tag == kTagInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < INT_MIN || value > INT_MAX) {
            why = fmt::format("an int tag with {}, outside {}..{}", value, INT_MIN, INT_MAX);
            return std::nullopt;
        }
        entry.kind = Kind::Int;
        entry.i = static_cast<int>(value);
        return entry;
    }
    if (tag == kTagFloat && storage == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(row, 2);
        // Only another program could have written a finite value no float holds.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
            why = fmt::format("a float tag with {}, beyond the float range", value);
            return std::nullopt;
        }
        entry.kind = Kind::Float;
        entry.f = static_cast<float>(value);
        return entry;
    }
    if (tag == kTagFloat && storage == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        entry.kind = Kind::Float;
        entry.f = std::numeric_limits<float>::quiet_NaN();
        return entry;
    }
    if (tag == kTagString && storage == SQLITE_TEXT) {
        entry.kind = Kind::String;
        entry.s = ColumnText(row, 2);
        return entry;
    }
    static constexpr const char* kStorageNames[] = {"?",    "an integer", "a real",
                                                    "text", "a blob",     "null"};
    const char* held = storage >= 1 && storage <= 5 ? kStorageNames[storage] : "?";
    switch (tag) {
        case kTagInt:
            why = fmt::format("an int tag with {}", held);
            break;
        case kTagFloat:
            why = fmt::format("a float tag with {}", held);
            break;
        case kTagString:
            why = fmt::format("a string tag with {}", held);
            break;
        default:
            why = fmt::format("the unknown type tag {} with {}", tag, held);
            break;
    }
    return std::nullopt;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside `path` that nothing uses yet: a second failure within the same second must not
// overwrite the file moved aside by the first.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string name = base;
    for (int n = 2; Exists(name) || Exists(name + "-wal") || Exists(name + "-shm"); ++n) {
        name = fmt::format("{}-{}", base, n);
    }
    return name;
}

bool MoveAside(const std::string& path, const std::string& aside, std::string& reason) {
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        // A side file left behind would be replayed into the fresh store: remove it instead.
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT) {
            std::remove(from.c_str());
        }
    }
    return true;
}

// The value of an environment variable when it is an absolute path; the XDG rules treat an
// empty or relative value as unset.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    // No usable HOME (a stripped service environment): ask the password database.
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir && user->pw_dir[0] == '/' ? std::string(user->pw_dir) : "";
}

std::string WithoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

void MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // Failures are left to the store's open, which reports the path it cannot use;
        // folders that exist keep their mode.
        mkdir(folder.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) return;
    }
}

}  // namespace

StoredSettings::StoredSettings(const std::string& path) {
    std::string reason;
    const int code = Open(path, reason);
    if (code == SQLITE_OK) return;
    const bool unusableFile = IsCorruption(code) || (IsRegularFile(path) && !LeavesFileAlone(code));
    if (path != kMemory && unusableFile) {
        StartFresh(path, reason);
        return;
    }
    FallBackToMemory(fmt::format(
        "settings: cannot open '{}' ({}); settings will not be saved this session", path, reason));
}

StoredSettings::~StoredSettings() {
    if (HasPendingWrites() && db_) {
        // Quitting may wait a little for another process to let go of the file.
        sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
        blocked_ = false;
        WritePending();
        if (HasPendingWrites()) {
            ErrorLog::Write(
                fmt::format("settings: {} could not be written to '{}' before quitting; "
                            "the file keeps its older values",
                            DescribePending(), path_));
        }
    }
    Close();
}

int StoredSettings::Open(const std::string& path, std::string& reason) {
    int code =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) Fail(db_, code, reason);
    if (code == SQLITE_OK) code = CheckIntegrity(db_, reason);
    if (code == SQLITE_OK) code = ConfigureFile(db_, path, reason);
    if (code == SQLITE_OK) code = PrepareStatements(reason);
    if (code == SQLITE_OK) code = LoadCache(path, reason);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kWriteBusyTimeoutMs);
        path_ = path;
        return code;
    }
    if (reason.empty()) reason = sqlite3_errstr(code);
    KeepFilesAsFound(db_);
    Close();
    return code;
}

int StoredSettings::PrepareStatements(std::string& reason) {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    };
    int code = prepare(kUpsertSql, &upsert_);
    if (code == SQLITE_OK) code = prepare(kEraseSql, &erase_);
    if (code == SQLITE_OK) code = prepare(kEraseAllSql, &eraseAll_);
    return code == SQLITE_OK ? code : Fail(db_, code, reason);
}

int StoredSettings::LoadCache(const std::string& path, std::string& reason) {
    sqlite3_stmt* load = nullptr;
    int code = sqlite3_prepare_v2(db_, kLoadSql, -1, &load, nullptr);
    if (code != SQLITE_OK) return Fail(db_, code, reason);
    std::map<std::string, Entry, std::less<>> loaded;
    std::map<std::string, std::string, std::less<>> damaged;
    while ((code = sqlite3_step(load)) == SQLITE_ROW) {
        std::string key = ColumnText(load, 0);
        std::string why;
        if (std::optional<Entry> entry = DecodeValue(load, why)) {
            loaded.emplace(std::move(key), std::move(*entry));
            continue;
        }
        ErrorLog::Write(
            fmt::format("settings: '{}' holds an unreadable value under {:?} ({}); it reads as "
                        "its default, and the file keeps it until the game writes that key",
                        path, Excerpt(key), why));
        damaged.emplace(std::move(key), std::move(why));
    }
    if (code != SQLITE_DONE) Fail(db_, code, reason);
    sqlite3_finalize(load);
    if (code != SQLITE_DONE) return code;
    // When a broken file is replaced while the game runs, the values in memory win.
    cache_.merge(loaded);
    for (auto& [key, why] : damaged) {
        if (!cache_.count(key)) damaged_.insert_or_assign(key, std::move(why));
    }
    return SQLITE_OK;
}

void StoredSettings::Close() {
    for (sqlite3_stmt** statement : {&upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void StoredSettings::StartFresh(const std::string& path, const std::string& reason) {
    KeepFilesAsFound(db_);
    Close();
    const std::string aside = AsideName(path);
    std::string moveError;
    if (!MoveAside(path, aside, moveError)) {
        FallBackToMemory(
            fmt::format("settings: '{}' is unusable ({}) and could not be moved aside "
                        "({}); settings will not be saved this session",
                        path, reason, moveError));
        return;
    }
    ErrorLog::Write(fmt::format(
        "settings: '{}' was unusable ({}); moved it to '{}' and started with fresh settings", path,
        reason, aside));
    // The damaged values went aside with the file: the fresh one does not hold them.
    damaged_.clear();
    std::string freshError;
    if (Open(path, freshError) != SQLITE_OK) {
        FallBackToMemory(
            fmt::format("settings: cannot create a fresh store at '{}' ({}); settings "
                        "will not be saved this session",
                        path, freshError));
        return;
    }
    WriteWholeCache();
}

void StoredSettings::FallBackToMemory(const std::string& errorLine) {
    ErrorLog::Write(errorLine);
    Close();
    path_ = kMemory;
    std::string ignored;
    // Only running out of memory can fail this; the map alone then carries the values.
    if (Open(kMemory, ignored) == SQLITE_OK) WriteWholeCache();
}

void StoredSettings::WriteWholeCache() {
    for (const auto& [key, entry] : cache_) pending_.insert(key);
    blocked_ = false;
    retryInterval_ = 0;
    WritePending();
}

void StoredSettings::BindEntry(std::string_view key, const Entry& entry) {
    BindText(upsert_, 1, key);
    switch (entry.kind) {
        case Kind::Int:
            sqlite3_bind_int(upsert_, 2, kTagInt);
            sqlite3_bind_int(upsert_, 3, entry.i);
            break;
        case Kind::Float:
            // A NaN binds as NULL; DecodeValue reads it back as NaN.
            sqlite3_bind_int(upsert_, 2, kTagFloat);
            sqlite3_bind_double(upsert_, 3, entry.f);
            break;
        case Kind::String:
            sqlite3_bind_int(upsert_, 2, kTagString);
            BindText(upsert_, 3, entry.s);
            break;
    }
}

bool StoredSettings::HasPendingWrites() const {
    return !pending_.empty() || pendingDeleteAll_;
}

std::string StoredSettings::DescribePending() const {
    std::string keys;
    size_t named = 0;
    for (const std::string& key : pending_) {
        if (named == kKeysNamed) break;
        keys += fmt::format("{}{:?}", named++ ? ", " : "", Excerpt(key));
    }
    if (pending_.size() > named) keys += fmt::format(" and {} more", pending_.size() - named);
    std::string text = pendingDeleteAll_ ? "the removal of all keys" : "";
    if (!pending_.empty()) {
        text += fmt::format("{}the {} of {}", text.empty() ? "" : ", then ",
                            pending_.size() > 1 ? "changes" : "change", keys);
    }
    return text;
}

void StoredSettings::Changed(std::string_view key) {
    if (!upsert_) return;
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
    // While the file is locked, changes wait for the next retry instead of each waiting on the
    // lock in turn.
    if (!blocked_) WritePending();
}

int StoredSettings::StepWrite(sqlite3_stmt* statement, std::string& reason) {
    int code = sqlite3_step(statement);
    code = code == SQLITE_DONE ? SQLITE_OK : Fail(db_, code, reason);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

void StoredSettings::WritePending() {
    std::string reason;
    // IMMEDIATE takes the write lock first, so a locked file fails here and not halfway through.
    int code = Exec(db_, "BEGIN IMMEDIATE", reason);
    if (code == SQLITE_OK && pendingDeleteAll_) code = StepWrite(eraseAll_, reason);
    for (auto at = pending_.begin(); code == SQLITE_OK && at != pending_.end(); ++at) {
        if (const auto found = cache_.find(*at); found != cache_.end()) {
            BindEntry(*at, found->second);
            code = StepWrite(upsert_, reason);
        } else {
            BindText(erase_, 1, *at);
            code = StepWrite(erase_, reason);
        }
    }
    if (code == SQLITE_OK) code = Exec(db_, "COMMIT", reason);
    if (code == SQLITE_OK) {
        if (retryInterval_ > 0) {
            ErrorLog::Warn(
                fmt::format("settings: {} reached '{}' at last", DescribePending(), path_));
        }
        pending_.clear();
        pendingDeleteAll_ = false;
        blocked_ = false;
        retryInterval_ = 0;
        framesUntilRetry_ = 0;
        return;
    }
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", reason);
    if (IsCorruption(code) && path_ != kMemory && !recovered_) {
        // Once only: a fresh file that is corrupt at once would only be moved aside again.
        recovered_ = true;
        pending_.clear();
        pendingDeleteAll_ = false;
        // Copy: StartFresh reopens the store, which rewrites path_.
        StartFresh(std::string(path_), reason);
        return;
    }
    if (retryInterval_ == 0) {
        ErrorLog::Write(
            fmt::format("settings: could not write {} to '{}' ({}); the game keeps "
                        "the changes and tries again on later frames",
                        DescribePending(), path_, reason));
    }
    blocked_ = true;
    retryInterval_ = std::min(std::max(1, retryInterval_ * 2), kMaxRetryInterval);
    framesUntilRetry_ = retryInterval_;
}

void StoredSettings::RetryPendingWrites() {
    if (!blocked_ || !db_) return;
    if (--framesUntilRetry_ > 0) return;
    WritePending();
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    const auto found = cache_.find(key);
    return found != cache_.end() && found->second.kind == Kind::Int ? found->second.i
                                                                    : defaultValue;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = cache_.find(key);
    return found != cache_.end() && found->second.kind == Kind::Float ? found->second.f
                                                                      : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = cache_.find(key);
    return std::string(found != cache_.end() && found->second.kind == Kind::String
                           ? std::string_view(found->second.s)
                           : defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int value) {
    Store(key, Entry{Kind::Int, value, 0, {}});
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    Store(key, Entry{Kind::Float, 0, value, {}});
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    Store(key, Entry{Kind::String, 0, 0, std::string(value)});
}

void StoredSettings::Store(std::string_view key, Entry entry) {
    if (const auto damaged = damaged_.find(key); damaged != damaged_.end()) damaged_.erase(damaged);
    auto found = cache_.find(key);
    if (found == cache_.end()) found = cache_.emplace(std::string(key), Entry{}).first;
    found->second = std::move(entry);
    Changed(key);
}

bool StoredSettings::HasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end() || damaged_.find(key) != damaged_.end();
}

bool StoredSettings::IsDamaged(std::string_view key) const {
    return damaged_.find(key) != damaged_.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
    if (const auto found = cache_.find(key); found != cache_.end()) cache_.erase(found);
    if (const auto found = damaged_.find(key); found != damaged_.end()) damaged_.erase(found);
    Changed(key);
}

void StoredSettings::DeleteAll() {
    cache_.clear();
    damaged_.clear();
    if (!eraseAll_) return;
    pending_.clear();
    pendingDeleteAll_ = true;
    if (!blocked_) WritePending();
}

std::vector<std::string> StoredSettings::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(cache_.size());
    for (const auto& [key, entry] : cache_) keys.push_back(key);
    return keys;
}

std::optional<StoredSettings::Entry> StoredSettings::Find(std::string_view key) const {
    const auto found = cache_.find(key);
    if (found == cache_.end()) return std::nullopt;
    return found->second;
}

const std::string& StoredSettings::Path() const {
    return path_;
}

std::string StoredSettings::DefaultPath() {
    std::string dataHome = AbsoluteEnv("XDG_DATA_HOME");
    if (dataHome.empty()) {
        const std::string home = HomeFolder();
        // Nowhere sensible to write: never fall back to the filesystem root.
        if (home.empty()) return kMemory;
        dataHome = WithoutTrailingSlashes(home) + "/.local/share";
    }
    const std::string folder = WithoutTrailingSlashes(dataHome) + "/arrowtime";
    MakeFolders(folder);
    return folder + "/" + kFileName;
}

}  // namespace engine
