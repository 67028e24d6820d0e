#pragma once
// Runs the built game executable as a player's shell would, for the end-to-end tests.

#include <string>

namespace apptest {

struct ExeRun {
    int status;       ///< exit status; -1 when the process did not exit normally
    std::string out;  ///< standard output
};

/// Runs the built executable with `args` (standard error discarded) and captures its output.
ExeRun RunExe(const std::string& args);

}  // namespace apptest
