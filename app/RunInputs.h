#pragma once
// What a run reads besides its content, the same for headless and windowed runs: the input
// script and the watched values, both checked before the first frame, and the JSON lines that
// print the values.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/Watch.h"

namespace engine {
class Engine;
}

namespace app {

/// Reads the script in `source` (a file, or "-" for standard input). False with `error` when
/// the file cannot be read; lines that do not parse fail when their time comes.
bool LoadScript(const std::string& source, std::optional<ScriptRunner>& out, std::string& error);

/// Parses every watch path. False with `error` naming the first bad one.
bool ParseWatches(const std::vector<std::string>& texts, std::vector<WatchPath>& out,
                  std::string& error);

/// Prints the watched values as `{"t":REAL,"frame":N,"values":{...}}` lines: with `every`, after
/// the first frame and after each frame that crosses a multiple of `every` s of real time; and
/// once at the end of the run. At most one line a frame.
class WatchPrinter {
public:
    WatchPrinter(std::vector<WatchPath> paths, std::optional<double> every, std::ostream& out);

    /// After a frame that took the engine's real time from `before` to now.
    void AfterFrame(engine::Engine& engine, double before);
    /// The last line of the run (unless this frame's line is out already).
    void AtEnd(engine::Engine& engine);
    /// Set once a watched name turned out ambiguous; nothing is printed after it.
    const std::optional<std::string>& Error() const { return error_; }

private:
    void Print(engine::Engine& engine);

    std::vector<WatchPath> paths_;
    std::optional<double> every_;
    std::ostream& out_;
    std::optional<unsigned long long> printedFrame_;
    bool first_ = true;
    std::optional<std::string> error_;
};

}  // namespace app
