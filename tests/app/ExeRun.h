#pragma once
// Runs the built game executable as a player's shell would, for the end-to-end tests.

#include <string>

namespace apptest {

struct ExeRun {
    int status;       ///< exit status; -1 when the process did not exit normally
    std::string out;  ///< standard output
    std::string err;  ///< standard error
};

/// Runs the built executable with `args` (a shell's words) and captures its output. `prefix`
/// goes before the executable (e.g. "xvfb-run -a").
ExeRun RunExe(const std::string& args, const std::string& prefix = "");

}  // namespace apptest
