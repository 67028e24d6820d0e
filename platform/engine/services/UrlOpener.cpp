/*
 * Checks a web address and starts the desktop's opener on it. Open refuses what IsOpenable
 * rejects, and lists a URL as opened only after the spawner reports success. The default spawner
 * does not wait for the program: a detached thread does.
 */
#include "platform/engine/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

UrlOpener::UrlOpener(Spawner spawner)
    : spawner_(spawner ? std::move(spawner) : Spawner(SpawnDetached)) {}

bool UrlOpener::IsOpenable(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow the scheme.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;
    return std::all_of(url.begin(), url.end(), [](char ch) {
        // Made unsigned so that bytes from 0x80 up pass the test below instead of comparing as
        // negative numbers.
        const auto c = static_cast<unsigned char>(ch);
        return c > 0x20 && c != 0x7f;
    });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        ErrorLog::Warn("refused to open a URL that is not a plain http(s) address");
        return false;
    }
    std::vector<std::string> argv{std::string(kOpener), std::string(url)};
    if (!spawner_(argv)) {
        ErrorLog::Warn(fmt::format("could not start {} to open {}", kOpener, url));
        return false;
    }
    opened_.emplace_back(url);
    return true;
}

std::optional<pid_t> UrlOpener::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    std::vector<char*> args;
    // One slot more than the arguments, for the null pointer that must end the vector.
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number directly, so 0 is the only success.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return std::nullopt;
    return pid;
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
    const std::optional<pid_t> pid = Spawn(argv);
    if (!pid) return false;
    // The process id is copied because the thread outlives this call. waitpid blocks until the
    // child ends and is repeated only when a signal interrupts it.
    std::thread([p = *pid] {
        int status = 0;
        while (waitpid(p, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
