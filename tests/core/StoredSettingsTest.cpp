/*
 * Tests a settings store kept in an SQLite file, from plain typed reads up to damaged, full,
 * locked and unusable files. Many tests write through one StoredSettings inside a block, so that
 * it closes, then open a second one on the same path and check what reached the disk. The
 * file-based tests share a fixture that gives each its own temporary folder and finds databases
 * the store has moved aside. Helpers play the hostile surroundings: they overwrite bytes, cap file
 * sizes, hold the write lock from a child process or go to SQLite directly. LogCapture objects
 * check how many lines were logged as well as their text, so where a capture is created or cleared
 * decides which operations it covers.
 */
#include "platform/engine/core/StoredSettings.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entry = StoredSettings::Entry;
using Kind = StoredSettings::Kind;
using ::testing::HasSubstr;

// Defaults no stored value in these tests equals, so a wrongly returned value shows.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = 2.5f;
constexpr const char* kStringDefault = "default";
// Turns page numbers into file offsets. SQLite counts pages from 1, so page n starts at (n - 1) *
// 4096; the damage below lands on the intended page only while the store's files use this page
// size.
constexpr long kPageSize = 4096;

// A file that is missing or can't be opened reads as an empty string, which lets the callers
// compare optional side files without checking first that they exist.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are in the
// file before the caller goes on. Empty `bytes` leave a file of length zero.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Opening for both reading and writing keeps the rest of the file; an output-only stream would cut
// it to nothing. This mode doesn't create a missing file either.
void OverwriteAt(const fs::path& path, long offset, const std::string& bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file << bytes;
}

// The same bytes on every run.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        // A linear congruential generator in wrapping 32-bit arithmetic. From 12345 the first
        // state is 87628868, whose top byte is 5. The top byte is taken because the low bits of
        // such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// How the error lines quote a path.
std::string Quoted(const std::string& path) {
    return fmt::format("'{}'", path);
}

// Only the member named by `kind` is passed on; the other two are ignored. The kind also picks the
// setter, and so the type the store should remember.
void Put(StoredSettings& settings, std::string_view key, const Entry& value) {
    switch (value.kind) {
        case Kind::Int:
            settings.SetInt(key, value.i);
            break;
        case Kind::Float:
            settings.SetFloat(key, value.f);
            break;
        case Kind::String:
            settings.SetString(key, value.s);
            break;
    }
}

std::string Describe(const Entry& value) {
    switch (value.kind) {
        case Kind::Int:
            return fmt::format("int {}", value.i);
        case Kind::Float:
            return fmt::format("float {}", value.f);
        case Kind::String:
            // The `?` format quotes and escapes the text, so an empty string or a control
            // character can still be seen in a failure message.
            return fmt::format("string {:?}", value.s);
    }
    return "?";
}

// The members the kind doesn't use are compared too, so an entry found as an Int must also have a
// zero float and an empty string. Floats are compared by their bits, which tells -0.0f from 0.0f.
// The ASSERT guards the dereferences below it and ends only this helper, not the calling test.
void ExpectEntry(const std::optional<Entry>& found, const Entry& expected) {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kind, expected.kind);
    EXPECT_EQ(found->i, expected.i);
    EXPECT_EQ(std::bit_cast<uint32_t>(found->f), std::bit_cast<uint32_t>(expected.f));
    EXPECT_EQ(found->s, expected.s);
}

// The sequence mixes in zero, 0.0f and "", which must count as stored values and not as absent
// ones. The last entry, the string "12", must not be parsed as a number: GetInt has to answer -7.
TEST(StoredSettingsTypes, EachValueReadsBackOnlyAsItsOwnType) {
    // One key set again and again: every Set must replace the value and its type.
    const std::vector<Entry> sequence = {
        {Kind::Int, 12, 0, ""},      {Kind::Float, 0, 0.1f, ""}, {Kind::String, 0, 0, "text"},
        {Kind::Int, INT_MIN, 0, ""}, {Kind::String, 0, 0, ""},   {Kind::Float, 0, -3.0f, ""},
        {Kind::Int, 0, 0, ""},       {Kind::Float, 0, 0.0f, ""}, {Kind::Int, INT_MAX, 0, ""},
        {Kind::String, 0, 0, "12"},
    };
    StoredSettings settings;
    for (const Entry& value : sequence) {
        SCOPED_TRACE(Describe(value));
        Put(settings, "key", value);
        EXPECT_TRUE(settings.HasKey("key"));
        EXPECT_EQ(settings.GetInt("key", kIntDefault),
                  value.kind == Kind::Int ? value.i : kIntDefault);
        EXPECT_EQ(settings.GetFloat("key", kFloatDefault),
                  value.kind == Kind::Float ? value.f : kFloatDefault);
        EXPECT_EQ(settings.GetString("key", kStringDefault),
                  value.kind == Kind::String ? value.s : kStringDefault);
        ExpectEntry(settings.Find("key"), value);
    }
}

TEST(StoredSettingsTypes, AbsentKeyReadsTheCallersDefault) {
    StoredSettings settings;
    settings.SetInt("volume", 1);
    // Near misses of the stored key: a prefix, a trailing space and another case. They show that
    // keys are matched whole and exactly.
    for (const char* absent : {"absent", "volum", "volume ", "Volume"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(settings.GetInt(absent, kIntDefault), kIntDefault);
        EXPECT_EQ(settings.GetFloat(absent, kFloatDefault), kFloatDefault);
        EXPECT_EQ(settings.GetString(absent, kStringDefault), kStringDefault);
        // Without a default from the caller, an absent key reads as 0 or as the empty string.
        EXPECT_EQ(settings.GetInt(absent), 0);
        EXPECT_EQ(settings.GetString(absent), "");
        EXPECT_FALSE(settings.HasKey(absent));
        EXPECT_FALSE(settings.Find(absent).has_value());
    }
}

// A folder of its own for each test, removed afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of a
    // std::string. The settings file itself isn't created here: each test decides what the store
    // finds at `path_`.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "arrowtime-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "settings.db").string();
    }
    void TearDown() override {
        // The overload taking an error_code doesn't throw on a file system error, so a failed
        // cleanup can't fail a test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The moved-aside database files in the folder (side files not included).
    std::vector<fs::path> MovedAside() const {
        static const std::regex kName(R"(settings\.db\.corrupt-\d{8}-\d{6})");
        std::vector<fs::path> found;
        for (const auto& item : fs::directory_iterator(dir_)) {
            // regex_match must cover the whole name, which is what keeps out companions ending in
            // -wal or -shm.
            if (std::regex_match(item.path().filename().string(), kName)) {
                found.push_back(item.path());
            }
        }
        return found;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsFileTest, FloatsReadBackBitForBitAfterReopen) {
    // Holds the values a trip through text or a careless conversion would lose: negative zero, the
    // smallest subnormal, both infinities and both ends of the range. Each float fits exactly in
    // the double that SQLite stores, so equal bits can be demanded.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::epsilon(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       3.14159265f,
                                       -1.0e-30f,
                                       16777216.0f};
    {
        StoredSettings settings(path_);
        for (size_t i = 0; i < floats.size(); ++i) {
            settings.SetFloat(fmt::format("f{}", i), floats[i]);
        }
        // NaN is kept out of the list because only its being NaN is checked, not its bits. SQLite
        // turns a NaN bound as a double into NULL, so it is a case of its own for the store.
        settings.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    StoredSettings reopened(path_);
    for (size_t i = 0; i < floats.size(); ++i) {
        const float read = reopened.GetFloat(fmt::format("f{}", i), kFloatDefault);
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i]))
            << "stored " << floats[i] << ", read " << read;
    }
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", kFloatDefault)));
    // The NaN must come back as a Float entry, so reading it as an int still gives the default.
    EXPECT_EQ(reopened.GetInt("nan", kIntDefault), kIntDefault);
}

TEST_F(SettingsFileTest, AwkwardKeysAndValuesSurviveReopen) {
    // Covers SQL quoting, placeholders and wildcards, non-ASCII text, white space, case and
    // embedded zero bytes. The keys with a zero byte need an explicit length, since building a
    // string from a plain literal stops at the first zero.
    const std::vector<std::string> keys = {
        "",
        "plain",
        "'",
        "\"",
        "a'; DROP TABLE settings; --",
        "x'); DELETE FROM settings; --",
        "?1",
        "%_*",
        "ключ громкости",
        "弓と矢",
        "🏹",
        "with\nnewline\tand tab",
        " padded ",
        "a",
        "A",
        std::string("a\0b", 3),
        std::string("a\0", 2),
        std::string(1000, 'k'),
    };
    // The index makes each value unique, so keys that run together show up. If keys were cut at a
    // zero byte, "a", "a\0b" and "a\0" would share one entry, and "a" would read back the value
    // ending in 16 instead of 13.
    const auto valueOf = [](const std::string& key, size_t index) {
        return fmt::format("{}|{}", key, index);
    };
    {
        StoredSettings settings(path_);
        for (size_t i = 0; i < keys.size(); ++i) settings.SetString(keys[i], valueOf(keys[i], i));
    }
    // Created after the writing store has closed, so it covers only the reopening and the reads.
    LogCapture capture;
    StoredSettings reopened(path_);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(keys[i]));
        EXPECT_EQ(reopened.GetString(keys[i], kStringDefault), valueOf(keys[i], i));
    }
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_TRUE(capture.Warnings().empty());
}

TEST_F(SettingsFileTest, ChangesAndDeletesPersistAcrossReopen) {
    {
        StoredSettings settings(path_);
        settings.SetString("retyped", "old");
        // Setting a key again with another type must replace the old entry, in the file as well:
        // after reopening, the string "old" must be gone.
        settings.SetInt("retyped", 1);
        settings.SetFloat("deleted", 2.0f);
        settings.SetString("kept", "three");
        settings.DeleteKey("deleted");
        // Deleting a key that was never stored must do no harm to the others.
        settings.DeleteKey("never stored");
    }
    {
        StoredSettings settings(path_);
        EXPECT_EQ(settings.GetInt("retyped", kIntDefault), 1);
        EXPECT_EQ(settings.GetString("retyped", kStringDefault), kStringDefault);
        EXPECT_FALSE(settings.HasKey("deleted"));
        EXPECT_EQ(settings.GetString("kept"), "three");
        // The write after DeleteAll must survive while the earlier keys go, so the file has to
        // take the two changes in this order.
        settings.DeleteAll();
        EXPECT_FALSE(settings.HasKey("kept"));
        settings.SetInt("after", 5);
    }
    StoredSettings settings(path_);
    EXPECT_FALSE(settings.HasKey("retyped"));
    EXPECT_FALSE(settings.HasKey("kept"));
    EXPECT_EQ(settings.GetInt("after"), 5);
}

// A sound store spread over several pages, so damage can hit a page in the middle.
void MakeStore(const fs::path& path) {
    StoredSettings settings(path.string());
    // 300 values of 100 bytes make about 30000 bytes, more than seven pages of 4096. The store
    // closes on return, so callers damage a file that it no longer has open.
    for (int i = 0; i < 300; ++i) settings.SetString(fmt::format("key{}", i), Garbage(100));
}

// One way of spoiling the file at the given path. `corrupt` tells what the store must do: true
// means move the file aside and log one error, false means open it without a word.
struct BrokenFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool corrupt;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it the parameter would be dumped as raw bytes.
void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BrokenFileTest : public SettingsFileTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, OpensAFreshStoreAndKeepsTheOldFileAside) {
    GetParam().make(path_);
    // The bytes are read before the store opens, since opening is what moves the files away. A
    // case without a -wal file yields an empty string here and again after the move, so one
    // comparison serves both situations.
    const std::string original = ReadFile(path_);
    const std::string originalWal = ReadFile(path_ + "-wal");
    const bool hadShm = fs::exists(path_ + "-shm");
    LogCapture capture;
    {
        StoredSettings settings(path_);
        EXPECT_EQ(settings.Path(), path_);
        // The cases built with MakeStore did hold "key0", so finding it would mean old contents
        // had leaked into the fresh store.
        EXPECT_FALSE(settings.HasKey("key0"));
        settings.SetInt("fresh", 1);
    }
    EXPECT_TRUE(capture.Warnings().empty());
    if (!GetParam().corrupt) {
        EXPECT_TRUE(capture.Errors().empty());
        EXPECT_TRUE(MovedAside().empty());
    } else {
        const std::vector<fs::path> aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        // Compared without printing: the bytes are binary.
        EXPECT_TRUE(ReadFile(aside[0]) == original);
        EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == originalWal);
        if (hadShm) {
            // Only the presence of the -shm file is checked, not its bytes: it is an index SQLite
            // rebuilds from the log, not data.
            EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
        }
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_THAT(capture.Errors()[0], HasSubstr(Quoted(path_)));
        EXPECT_THAT(capture.Errors()[0], HasSubstr(Quoted(aside[0].string())));
    }
    // The fresh store is a real file at the same path, not a fall-back in memory.
    capture.Clear();
    StoredSettings reopened(path_);
    EXPECT_EQ(reopened.GetInt("fresh", kIntDefault), 1);
    EXPECT_TRUE(capture.Errors().empty());
}

// The last case expects no error because SQLite takes a zero-length file for a new, empty
// database. The function at the end turns `name` into part of the test name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    StoredSettings, BrokenFileTest,
    ::testing::Values(
        BrokenFile{"Garbage8KiB", [](const fs::path& path) { WriteFile(path, Garbage(8192)); },
                   true},
        BrokenFile{"GarbageWithWalSideFiles",
                   [](const fs::path& path) {
                       // All three files are garbage, and the test then expects the side files
                       // next to the moved database. A log left at the old path would sit beside
                       // the fresh store under the name SQLite looks for.
                       WriteFile(path, Garbage(8192));
                       WriteFile(path.string() + "-wal", Garbage(5000));
                       WriteFile(path.string() + "-shm", Garbage(32768));
                   },
                   true},
        BrokenFile{"OverwrittenHeader",
                   [](const fs::path& path) {
                       MakeStore(path);
                       // The SQLite file header is 100 bytes long, so exactly that is lost while
                       // the pages behind it stay whole.
                       OverwriteAt(path, 0, Garbage(100));
                   },
                   true},
        BrokenFile{"TruncatedMidFile",
                   [](const fs::path& path) {
                       MakeStore(path);
                       // Cuts in the middle of a page. A file of 10 pages, 40960 bytes, would
                       // shrink to 21480: five whole pages and 1000 bytes of the sixth.
                       fs::resize_file(path, fs::file_size(path) / 2 + 1000);
                   },
                   true},
        // The page header survives, so SQLite reads the page and quick_check answers with rows
        // of findings instead of failing.
        BrokenFile{"DamagedBtreePage",
                   [](const fs::path& path) {
                       MakeStore(path);
                       // Page 4 starts at 3 * 4096 = 12288. Writing begins at 12296, after the 8
                       // bytes of page header, and the 4088 bytes end exactly at the page's end,
                       // 16384.
                       OverwriteAt(path, 3 * kPageSize + 8, Garbage(kPageSize - 8));
                   },
                   true},
        // Damage only quick_check sees: loading the settings never reads the free list.
        BrokenFile{"DamagedFreeListPage",
                   [](const fs::path& path) {
                       MakeStore(path);
                       // Emptying the store puts its pages on the free list. The temporary closes
                       // at the end of the statement, before the header is read below.
                       StoredSettings(path.string()).DeleteAll();
                       // The header holds the first free-list page at offset 32, big-endian.
                       const std::string header = ReadFile(path).substr(32, 4);
                       long trunk = 0;
                       // The cast to uint8_t keeps bytes above 127 from counting as negative where
                       // char is signed. Bytes 0, 0, 1, 2 give 258.
                       for (char byte : header) trunk = trunk * 256 + static_cast<uint8_t>(byte);
                       // 0 would mean an empty free list, and page 1 holds the file header, so a
                       // usable free page has a number above 1.
                       ASSERT_GT(trunk, 1) << "the store left no free pages";
                       OverwriteAt(path, (trunk - 1) * kPageSize, Garbage(kPageSize));
                   },
                   true},
        BrokenFile{"ZeroLength", [](const fs::path& path) { WriteFile(path, ""); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Damages page `page` of the file behind the store's back, the way a failing disk would, and
// commits through a second connection so the store drops its page cache and reads the damage.
void DamagePageWhileOpen(const std::string& path, int page) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Moves everything in the write-ahead log into the main file and empties the log. Otherwise a
    // good copy of the page could still be read from the log and hide the damage.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    OverwriteAt(path, (page - 1) * kPageSize, Garbage(kPageSize));
    // Must come after the damage: this commit is what makes the store's connection notice a change
    // and read its pages again.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version=2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

TEST_F(SettingsFileTest, CorruptionFoundByAWriteMovesTheFileAsideAndKeepsEveryValue) {
    LogCapture capture;
    {
        StoredSettings settings(path_);
        settings.SetInt("a", 1);
        settings.SetString("b", "two");
        DamagePageWhileOpen(path_, 2);
        // This write is the one that meets the damage. The values set before it have to come from
        // the store's own memory, since their page in the file is gone, and the single error must
        // already be logged when the call returns.
        settings.SetFloat("c", 3.5f);
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_EQ(settings.Path(), path_);
        EXPECT_EQ(settings.GetFloat("c"), 3.5f);
        settings.SetInt("d", 4);
    }
    const std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(capture.Errors()[0], HasSubstr(Quoted(path_)));
    EXPECT_THAT(capture.Errors()[0], HasSubstr(Quoted(aside[0].string())));
    capture.Clear();
    StoredSettings reopened(path_);
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetString("b"), "two");
    EXPECT_EQ(reopened.GetFloat("c"), 3.5f);
    EXPECT_EQ(reopened.GetInt("d"), 4);
    EXPECT_TRUE(capture.Errors().empty());
}

// Stands in for a full disk: while it lives, no write may grow a file past `bytes`.
class FileSizeLimit {
public:
    // The limit holds for the whole process and for each regular file it writes, so instances
    // should live in a short scope. Only the soft limit is lowered, because an unprivileged
    // process can raise that again up to the hard limit.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the
        // store can handle, so this must come before the limit is lowered.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns; in the other order a write in between
        // could end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// Frames of the engine, as far as the store sees them.
void RunFrames(StoredSettings& settings, int frames) {
    // The calls follow one another without a pause, so it is the number of calls, not waiting
    // time, that brings the next retry about.
    for (int i = 0; i < frames; ++i) settings.RetryPendingWrites();
}

// Enough frames for a retry after any number of failures.
constexpr int kRetryFrames = 64;

TEST_F(SettingsFileTest, FailedWritesAreLoggedOnceKeptAndWrittenOnceTheDiskHasRoom) {
    LogCapture capture;
    {
        StoredSettings settings(path_);
        settings.SetInt("volume", 3);
        settings.SetInt("gone", 1);
        {
            // At 0 bytes no write to a regular file gets through. The three changes made meanwhile
            // replace a value, add one and remove one, so each sort of change has to be kept and
            // written later.
            FileSizeLimit diskFull(0);
            settings.SetInt("volume", 7);
            settings.SetString("name", "archer");
            settings.DeleteKey("gone");
            RunFrames(settings, 3 * kRetryFrames);
        }
        ASSERT_EQ(capture.Errors().size(), 1u) << "one line for the whole run of failures";
        EXPECT_THAT(capture.Errors()[0], HasSubstr(Quoted(path_)));
        EXPECT_THAT(capture.Errors()[0], HasSubstr("\"volume\""));
        EXPECT_EQ(settings.GetInt("volume"), 7);
        EXPECT_EQ(settings.GetString("name"), "archer");
        EXPECT_EQ(settings.Path(), path_);
        // The limit is gone by now, but no retry has run since, so the changes are still waiting.
        EXPECT_TRUE(settings.HasPendingWrites());
        // Once the disk has room again, a later frame writes every kept change.
        RunFrames(settings, kRetryFrames);
        EXPECT_FALSE(settings.HasPendingWrites());
        settings.SetInt("after", 1);
        EXPECT_FALSE(settings.HasPendingWrites());
        EXPECT_EQ(capture.Errors().size(), 1u);
    }
    // A full disk isn't corruption: the file must stay where it is.
    EXPECT_TRUE(MovedAside().empty());
    StoredSettings reopened(path_);
    EXPECT_EQ(reopened.GetInt("volume"), 7);
    EXPECT_EQ(reopened.GetString("name"), "archer");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("after"), 1);
}

// Another process (a second copy of the game, a tool) holding the file's write lock: a child
// process that opens the file, takes the lock, and lets go when told to or after a delay.
class OtherProcessLock {
public:
    // Returns only after the child has answered, so Held() is settled at once. If a pipe or the
    // fork fails, Held() is false. With `releaseAfterMs` of 0 or more the child lets go by itself
    // after that time; a negative value makes it wait for Release.
    explicit OtherProcessLock(const std::string& path, int releaseAfterMs = -1) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The child drops its copies of the parent's ends. If it kept the writing end of its
            // own command pipe, it would never see end of file should the parent die.
            close(toChild[1]);
            close(fromChild[0]);
            // Doesn't return, so the child can't run on into the parent's half of the constructor
            // or into the tests.
            HoldLock(path, toChild[0], fromChild[1], releaseAfterMs);
        }
        close(toChild[0]);
        // With the parent's copy closed, the read below ends with 0 bytes if the child dies before
        // answering, instead of blocking for good.
        close(fromChild[1]);
        toChild_ = toChild[1];
        char ready = 0;
        held_ = read(fromChild[0], &ready, 1) == 1 && ready == 'L';
        close(fromChild[0]);
    }
    ~OtherProcessLock() { Release(); }
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

    // Tells whether the lock was obtained at the start; it doesn't turn false after Release.
    bool Held() const { return held_; }
    /// Lets go of the lock and waits for the process to end.
    void Release() {
        // Makes a second call do nothing, so the destructor can follow an explicit Release.
        if (pid_ <= 0) return;
        const char go = 'R';
        (void)!write(toChild_, &go, 1);
        close(toChild_);
        int status = 0;
        // Once the child has ended, its transaction is rolled back and its connection closed, so
        // the lock is free when Release returns.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    [[noreturn]] static void HoldLock(const std::string& path, int commands, int replies,
                                      int releaseAfterMs) {
        // The child opens a connection of its own, because SQLite doesn't allow one to be carried
        // across a fork. BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would
        // wait for the first write.
        sqlite3* db = nullptr;
        const bool locked =
            sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // A failure is answered as well, so the parent isn't left waiting.
        const char reply = locked ? 'L' : 'F';
        (void)!write(replies, &reply, 1);
        if (releaseAfterMs >= 0) {
            usleep(static_cast<useconds_t>(releaseAfterMs) * 1000);
        } else {
            char command = 0;
            (void)!read(commands, &command, 1);
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Unlike exit, _exit skips exit handlers and the flushing of stdio buffers copied from the
        // parent, which could print test output twice.
        _exit(0);
    }

    pid_t pid_ = -1;
    int toChild_ = -1;
    bool held_ = false;
};

TEST_F(SettingsFileTest, ALockHeldByAnotherProcessDelaysWritesToALaterFrameAndLosesNone) {
    {
        StoredSettings settings(path_);
        settings.SetInt("BlueDiamonds", 7);
        settings.SetInt("L9", 1);
        settings.SetString("Language", "French");
    }
    LogCapture capture;
    {
        OtherProcessLock lock(path_);
        ASSERT_TRUE(lock.Held());
        // The lock is already held when the store opens, so opening and loading have to manage
        // without the write lock.
        StoredSettings settings(path_);
        EXPECT_EQ(settings.GetInt("BlueDiamonds"), 7) << "reading is not held up by the lock";
        // A first start's worth of writes, a drag's worth of changes of one key, a removal.
        for (int k = 0; k < 70; ++k) settings.SetInt(fmt::format("L{}", k), k % 2);
        // 41 changes of one key, from 0.0 to 40 / 40 = 1.0. Only the last value matters, and it
        // must be the one that reaches the file.
        for (int step = 0; step <= 40; ++step) settings.SetFloat("Vol", step / 40.0f);
        settings.DeleteKey("Language");
        RunFrames(settings, 2 * kRetryFrames);
        EXPECT_TRUE(settings.HasPendingWrites());
        ASSERT_EQ(capture.Errors().size(), 1u) << "one line while the lock is held";
        EXPECT_THAT(capture.Errors()[0], HasSubstr(Quoted(path_)));
        EXPECT_THAT(capture.Errors()[0], HasSubstr("tries again"));
        EXPECT_EQ(settings.GetInt("L9"), 1);
        EXPECT_EQ(settings.GetFloat("Vol"), 1.0f);

        lock.Release();
        RunFrames(settings, kRetryFrames);
        EXPECT_FALSE(settings.HasPendingWrites());
        EXPECT_EQ(capture.Errors().size(), 1u);
        EXPECT_EQ(capture.Warnings().size(), 1u) << "a line says the changes reached the file";
    }
    StoredSettings reopened(path_);
    EXPECT_EQ(reopened.GetInt("BlueDiamonds"), 7);
    // The default of -1 tells a lost key from one stored as 0.
    for (int k = 0; k < 70; ++k) EXPECT_EQ(reopened.GetInt(fmt::format("L{}", k), -1), k % 2) << k;
    EXPECT_EQ(reopened.GetFloat("Vol"), 1.0f);
    EXPECT_FALSE(reopened.HasKey("Language"));
}

TEST_F(SettingsFileTest, ClosingWaitsForALockAboutToBeReleasedAndWritesWhatWasKept) {
    { StoredSettings(path_).SetInt("kept", 1); }
    LogCapture capture;
    {
        StoredSettings settings(path_);
        OtherProcessLock lock(path_, 300);
        ASSERT_TRUE(lock.Held());
        // The clearing and the write after it are both held back and must reach the file in that
        // order: "kept" goes and "after" stays.
        settings.DeleteAll();
        settings.SetInt("after", 2);
        EXPECT_TRUE(settings.HasPendingWrites());
        // The store closes while the lock is still held; the other process lets go meanwhile.
    }
    EXPECT_EQ(capture.Errors().size(), 1u);
    StoredSettings reopened(path_);
    EXPECT_FALSE(reopened.HasKey("kept"));
    EXPECT_EQ(reopened.GetInt("after"), 2);
}

TEST_F(SettingsFileTest, UnusablePathFallsBackToMemory) {
    WriteFile(dir_ / "file", "not a folder");
    fs::create_directory(dir_ / "folder");
    // A path below a regular file, a path that is itself a folder and a path whose parent doesn't
    // exist.
    const std::vector<fs::path> paths = {dir_ / "file" / "settings.db", dir_ / "folder",
                                         dir_ / "missing" / "settings.db"};
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        LogCapture capture;
        StoredSettings settings(path.string());
        EXPECT_EQ(settings.Path(), ":memory:");
        settings.SetInt("volume", 3);
        EXPECT_EQ(settings.GetInt("volume"), 3);
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_THAT(capture.Errors()[0], HasSubstr(Quoted(path.string())));
    }
    EXPECT_EQ(ReadFile(dir_ / "file"), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    // Only "file" and "folder" may be there: nothing was created, and nothing was moved aside.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// The rows of the file as SQLite holds them: key, type tag and the value's storage and text.
std::vector<std::string> RawRows(const std::string& path) {
    sqlite3* raw = nullptr;
    // Read-only, so looking at the rows can't change what a later comparison sees.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw,
                                 "SELECT key, type, typeof(value), quote(value) FROM settings "
                                 "ORDER BY key",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<std::string> out;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 4; ++column) {
            // SQLite gives a null pointer for an SQL NULL, which std::string must not be built
            // from. One of the rows inserted below comes out as "int as blob|1|blob|X'0700'|".
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
            row += std::string(text ? text : "") + "|";
        }
        out.push_back(row);
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(rows);
    sqlite3_close(raw);
    return out;
}

void ExecRaw(const std::string& path, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

TEST_F(SettingsFileTest, DamagedRowsExistReadAsTheDefaultAndStayInTheFileUntilWritten) {
    {
        StoredSettings settings(path_);
        settings.SetInt("good", 1);
    }
    // Each row breaks one rule: a tag not in use, a value whose storage doesn't fit its tag, or a
    // number out of range. 5000000000 is above the largest int, 2147483647, and 1e300 is far above
    // the largest float, about 3.4e38.
    ExecRaw(path_,
            "INSERT INTO settings VALUES('unknown tag', 9, 1);"
            "INSERT INTO settings VALUES('int as text', 1, 'seven');"
            "INSERT INTO settings VALUES('int as blob', 1, x'0700');"
            "INSERT INTO settings VALUES('too big', 1, 5000000000);"
            "INSERT INTO settings VALUES('too big float', 2, 1e300);"
            "INSERT INTO settings VALUES('string as real', 3, 2.5);");
    const std::vector<const char*> damaged = {"unknown tag", "int as text",   "int as blob",
                                              "too big",     "too big float", "string as real"};
    const std::vector<std::string> before = RawRows(path_);
    {
        LogCapture capture;
        StoredSettings settings(path_);
        EXPECT_EQ(settings.GetInt("good"), 1);
        for (const char* key : damaged) {
            SCOPED_TRACE(key);
            // HasKey and IsDamaged set such a row apart from an absent key, although the getters
            // return the default for both.
            EXPECT_TRUE(settings.HasKey(key));
            EXPECT_TRUE(settings.IsDamaged(key));
            EXPECT_EQ(settings.GetInt(key, kIntDefault), kIntDefault);
            EXPECT_EQ(settings.GetFloat(key, kFloatDefault), kFloatDefault);
            EXPECT_EQ(settings.GetString(key, kStringDefault), kStringDefault);
            EXPECT_FALSE(settings.Find(key).has_value());
        }
        EXPECT_FALSE(settings.IsDamaged("good"));
        ASSERT_EQ(capture.Errors().size(), damaged.size());
        for (size_t i = 0; i < damaged.size(); ++i) {
            EXPECT_THAT(capture.Errors()[i], HasSubstr(Quoted(path_)));
            EXPECT_THAT(capture.Errors()[i], HasSubstr("reads as its default"));
        }
        EXPECT_TRUE(MovedAside().empty());
    }
    // Reading changed nothing in the file.
    EXPECT_EQ(RawRows(path_), before);
    {
        StoredSettings settings(path_);
        // Writing or deleting is what ends the damage, and only for that key; "too big", left
        // alone here, must still be damaged after reopening.
        settings.SetInt("int as text", 7);
        settings.DeleteKey("int as blob");
        EXPECT_FALSE(settings.IsDamaged("int as text"));
        EXPECT_EQ(settings.GetInt("int as text"), 7);
        EXPECT_FALSE(settings.HasKey("int as blob"));
    }
    StoredSettings reopened(path_);
    EXPECT_EQ(reopened.GetInt("int as text", kIntDefault), 7);
    EXPECT_FALSE(reopened.HasKey("int as blob"));
    EXPECT_TRUE(reopened.IsDamaged("too big"));
}

// Sets or unsets environment variables and restores them when it goes.
class EnvironmentGuard {
public:
    // Copies the values, because the pointer from getenv may become invalid when the variable
    // changes. A variable that isn't set is kept as nullopt, so it is unset again later and not
    // left empty.
    explicit EnvironmentGuard(std::vector<std::string> names) {
        for (std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.push_back(
                {std::move(name), value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // Static and independent of any guard: only variables named in a guard's constructor are put
    // back afterwards.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

int ModeOf(const fs::path& path) {
    struct stat info {};
    // Keeps just the permission bits. A path that can't be examined gives -1, which no real mode
    // equals.
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

TEST_F(SettingsFileTest, DefaultPathFollowsXdgDataHome) {
    struct Case {
        const char* name;
        std::function<std::optional<std::string>(const fs::path& root)> xdgDataHome;
        bool usesXdg;
    };
    const std::vector<Case> cases = {
        {"set", [](const fs::path& root) { return (root / "data").string(); }, true},
        {"set with a trailing slash",
         [](const fs::path& root) { return (root / "data/").string(); }, true},
        {"empty", [](const fs::path&) { return std::string(); }, false},
        {"unset", [](const fs::path&) { return std::nullopt; }, false},
        {"relative", [](const fs::path&) { return std::string("relative/data"); }, false},
    };
    EnvironmentGuard guard({"HOME", "XDG_DATA_HOME"});
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own root, so folders made for one can't make the next one pass.
        const fs::path root = dir_ / std::to_string(index++);
        // Only the home folder is made here. The others must come from the DefaultPath call below,
        // which is why their modes can be checked: 0700 leaves them open to the owner alone.
        fs::create_directories(root / "home");
        EnvironmentGuard::Set("HOME", (root / "home").string());
        EnvironmentGuard::Set("XDG_DATA_HOME", c.xdgDataHome(root));

        const fs::path base = c.usesXdg ? root / "data" : root / "home" / ".local" / "share";
        EXPECT_EQ(StoredSettings::DefaultPath(), (base / "arrowtime" / "settings.db").string());
        EXPECT_EQ(ModeOf(base / "arrowtime"), 0700);
        EXPECT_EQ(ModeOf(base), 0700);
        if (!c.usesXdg) {
            EXPECT_EQ(ModeOf(root / "home" / ".local"), 0700);
        }
    }
    // A relative XDG_DATA_HOME is ignored, not resolved against the working folder.
    EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
}  // namespace engine
