#pragma once
// Runs the built game executable as a player's shell would, for the end-to-end tests.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace apptest {

struct ExeRun {
    int status;       ///< exit status; -1 when the process did not exit normally
    std::string out;  ///< standard output
    std::string err;  ///< standard error
};

/// Runs the built executable with `args` (a shell's words) and captures its output. `prefix`
/// goes before the executable (e.g. "xvfb-run -a").
ExeRun RunExe(const std::string& args, const std::string& prefix = "");

/// A headless run of an input script read back: its log lines and watch lines with their real
/// times.
struct ScriptRun {
    struct Line {
        double t = 0;
        std::string text;
    };
    struct Sample {
        double t = 0;
        nlohmann::json values;
    };
    int status = -1;
    std::string out;
    std::vector<Line> log;
    std::vector<Sample> samples;

    /// Whether a log line holds `text`, and how many do.
    bool Logged(const std::string& text) const { return Count(text) > 0; }
    int Count(const std::string& text) const;
    /// The real time of the first log line holding `text`, or -1.
    double FirstTime(const std::string& text) const;
    /// The values of the first watch line at or after `t` (null when none is).
    nlohmann::json At(double t) const;
    /// The last watch line's values.
    const nlohmann::json& Last() const { return samples.back().values; }
};

/// Plays `script` headless with the log on; `options` adds the scene, length and watches.
ScriptRun PlayScript(const std::string& script, const std::string& options);

}  // namespace apptest
