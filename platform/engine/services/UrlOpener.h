#pragma once
// UrlOpener: opens web pages (the store links) in the desktop's browser. Only http and https
// URLs are accepted; anything else (another scheme, no host, spaces or control characters, an
// over-long URL) is refused with a warning. An accepted URL is handed to `xdg-open` as one
// element of an argument vector, started with posix_spawnp: no shell ever sees it.
//
// The spawner is injectable: tests and headless runs record the argument vector instead of
// starting anything.
//
// Main thread only.

#include <sys/types.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    /// Starts a program from an argument vector (argv[0] is looked up on PATH); false when it
    /// could not be started.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr size_t kMaxUrlLength = 2048;
    static constexpr std::string_view kOpener = "xdg-open";

    /// Spawns through SpawnDetached by default.
    explicit UrlOpener(Spawner spawner = nullptr);

    /// Whether `url` is an http or https URL with a host and nothing a browser would not take.
    static bool IsOpenable(std::string_view url);
    /// Opens `url` ({"xdg-open", url}); false when it is refused or could not be started.
    bool Open(std::string_view url);

    /// URLs accepted and handed to the spawner, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

    /// Starts `argv` with posix_spawnp (no shell), returning its process id; nothing when it
    /// could not be started. The caller reaps it.
    static std::optional<pid_t> Spawn(const std::vector<std::string>& argv);
    /// Spawn, and reap the child on a small detached thread so it leaves no zombie.
    static bool SpawnDetached(const std::vector<std::string>& argv);

private:
    Spawner spawner_;
    std::vector<std::string> opened_;
};

}  // namespace engine
