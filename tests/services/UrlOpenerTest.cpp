// URL opening: only plain http(s) addresses pass, they reach the spawner as one element of an
// argument vector after "xdg-open", and the real spawner starts programs without a shell.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/services/UrlOpener.h"

namespace engine {
namespace {

// Stands in for the real spawner: it keeps each argument vector and answers with a preset result.
// The function from Get points back to this object, so the object must outlive the opener that
// holds it.
struct RecordingSpawner {
    std::vector<std::vector<std::string>> calls;
    bool result = true;
    UrlOpener::Spawner Get() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return result;
        };
    }
};

TEST(UrlOpenerTest, RefusesEverythingButPlainHttpAndHttpsAddresses) {
    LogCapture log;
    RecordingSpawner spawner;
    UrlOpener opener(spawner.Get());
    // The list covers other schemes, option-like text, a missing host, near misses of the prefix,
    // and spaces or control characters. The explicit length of 22 keeps the NUL and the x after
    // the 20 characters of the address, where a plain literal would end at the NUL. The last entry
    // exceeds the length limit by those same 20 characters.
    const std::vector<std::string> refused{
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.org/file",
        "mailto:someone@example.org",
        "xdg-open",
        "--help",
        "http://",
        "https:///path",
        "http://?q",
        "httpx://example.org",
        "http:/example.org",
        " https://example.org",
        "https://example.org/a b",
        "https://example.org/\n--x",
        std::string("https://example.org/\0x", 22),
        "https://example.org/" + std::string(UrlOpener::kMaxUrlLength, 'a'),
    };
    for (const std::string& url : refused) {
        EXPECT_FALSE(UrlOpener::IsOpenable(url)) << url;
        EXPECT_FALSE(opener.Open(url)) << url;
    }
    // A refused address must be stopped before the spawner, not passed on and reported as failed.
    EXPECT_TRUE(spawner.calls.empty());
    EXPECT_TRUE(opener.Opened().empty());
    // Every address went through both IsOpenable and Open, yet there is one warning for each, so
    // the check alone logs nothing.
    EXPECT_EQ(log.Warnings().size(), refused.size());
}

TEST(UrlOpenerTest, HandsAnAcceptedUrlToXdgOpenAsOneArgumentUntouched) {
    RecordingSpawner spawner;
    UrlOpener opener(spawner.Get());
    // The scheme may be in capitals, and shell characters are accepted: they have no special
    // meaning when no shell reads them.
    const std::vector<std::string> accepted{
        "https://store.example.org/apps/arrowtime",
        "HTTP://example.org",
        "https://example.org/?q=$(touch%20x);`id`|cat&x='y'\"z\"",
    };
    for (const std::string& url : accepted) EXPECT_TRUE(opener.Open(url)) << url;
    ASSERT_EQ(spawner.calls.size(), accepted.size());
    for (size_t i = 0; i < accepted.size(); ++i) {
        // Comparing the whole vector shows that the address was neither split, quoted nor changed,
        // and that no further argument was added.
        EXPECT_EQ(spawner.calls[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
    }
    EXPECT_EQ(opener.Opened(), accepted);
}

TEST(UrlOpenerTest, ASpawnThatFailsIsReportedAsNotOpened) {
    LogCapture log;
    RecordingSpawner spawner;
    // The address is valid and reaches the spawner, which then reports failure. Opened lists
    // successful starts, so it stays empty, and the failure costs one warning.
    spawner.result = false;
    UrlOpener opener(spawner.Get());
    EXPECT_FALSE(opener.Open("https://example.org"));
    EXPECT_TRUE(opener.Opened().empty());
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST(UrlOpenerTest, SpawnStartsTheProgramWithItsArgumentsAndNoShell) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const fs::path dir =
        fs::temp_directory_path() / ("url-opener-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A shell would run the substitution and split at the semicolon; touch gets one name.
    const std::string name = "a;b $(echo c) `echo d` | e";
    const std::optional<pid_t> pid = UrlOpener::Spawn({"touch", (dir / name).string()});
    ASSERT_TRUE(pid.has_value());
    int status = -1;
    // Spawn returns while the child may still be running. Waiting collects the child and makes
    // sure the file exists before the directory is listed.
    ASSERT_EQ(waitpid(*pid, &status, 0), *pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir))
        made.push_back(entry.path().filename().string());
    // The listing must hold this one name exactly. Had a shell read the argument, the name would
    // have been split or its substitutions replaced.
    EXPECT_EQ(made, std::vector<std::string>{name});
    fs::remove_all(dir);

    // A program that cannot be started gives no process id, so the caller learns of it at once and
    // has no child to wait for. An empty vector names no program and gives the same answer.
    EXPECT_FALSE(UrlOpener::Spawn({"no-such-program-for-url-opener-test"}).has_value());
    EXPECT_FALSE(UrlOpener::Spawn({}).has_value());
}

}  // namespace
}  // namespace engine
