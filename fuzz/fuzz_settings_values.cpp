// Fuzzes the settings store's reading of what a file holds: the input is a JSON array of rows
// [KEY, TYPE TAG, VALUE] (VALUE a number, a string, null, or {"blob": "hex"}), written into a
// fresh settings file exactly as another program could have. The store must open it, read every
// key as its value or as the default, keep damaged rows untouched until written, and write and
// read back whatever it is given.
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StoredSettings.h"

namespace {

using Json = nlohmann::json;

// A violated promise of the store: stop here so libFuzzer keeps the input.
void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_settings_values: %s\n", what);
    std::abort();
}

std::string FilePath() {
    // tmpfs when there is one: the target writes a file per input.
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return fmt::format("{}/arrowtime-fuzz-settings-{}.db", folder, getpid());
}

void RemoveFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
}

std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    return bytes;
}

// Writes the rows as they stand, through SQLite, into the table the store uses.
bool WriteRows(const std::string& path, const Json& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    sqlite3_exec(db,
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "value ANY) STRICT, WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?1, ?2, ?3)", -1, &insert,
                       nullptr);
    for (const Json& row : rows) {
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() ||
            !row[1].is_number_integer())
            continue;
        const std::string& key = row[0].get_ref<const std::string&>();
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, row[1].get<int64_t>());
        const Json& v = row[2];
        if (v.is_number_integer()) {
            sqlite3_bind_int64(insert, 3, v.get<int64_t>());
        } else if (v.is_number()) {
            sqlite3_bind_double(insert, 3, v.get<double>());
        } else if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            sqlite3_bind_text(insert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        } else if (v.is_object() && v.contains("blob") && v["blob"].is_string()) {
            const std::string blob = Unhex(v["blob"].get<std::string>());
            sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return true;
}

// Every key of the input read through the store's whole interface.
void ReadEveryKey(const engine::StoredSettings& settings, const Json& rows) {
    for (const Json& row : rows) {
        if (!row.is_array() || row.empty() || !row[0].is_string()) continue;
        const std::string& key = row[0].get_ref<const std::string&>();
        const auto entry = settings.Find(key);
        Require(!entry || settings.HasKey(key), "a found key must exist");
        Require(!settings.IsDamaged(key) || (settings.HasKey(key) && !entry),
                "a damaged key exists and has no value");
        const int i = settings.GetInt(key, -7);
        const float f = settings.GetFloat(key, 2.5f);
        const std::string s = settings.GetString(key, "default");
        if (!entry) {
            Require(i == -7 && f == 2.5f && s == "default", "no value reads as the default");
            continue;
        }
        using Kind = engine::StoredSettings::Kind;
        Require(entry->kind != Kind::Int || i == entry->i, "an int reads back");
        Require(entry->kind != Kind::String || s == entry->s, "a string reads back");
        Require(entry->kind != Kind::Float || std::isnan(f) || f == entry->f, "a float reads back");
        (void)engine::DumpJson(Json(entry->s));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::ErrorLog::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json rows = Json::parse(data, data + size, nullptr, false);
    if (!rows.is_array()) return -1;
    const std::string path = FilePath();
    RemoveFiles(path);
    if (!WriteRows(path, rows)) return 0;
    {
        engine::StoredSettings settings(path);
        ReadEveryKey(settings, rows);
        // Writing over whatever the file held, then reading it back after a restart.
        if (!rows.empty() && rows[0].is_array() && !rows[0].empty() && rows[0][0].is_string())
            settings.DeleteKey(rows[0][0].get<std::string>());
        settings.SetInt("BlueDiamonds", 7);
        settings.SetString("Language", "French");
    }
    {
        engine::StoredSettings reopened(path);
        Require(reopened.GetInt("BlueDiamonds") == 7 && reopened.GetString("Language") == "French",
                "written values read back after a restart");
        ReadEveryKey(reopened, rows);
    }
    RemoveFiles(path);
    return 0;
}
