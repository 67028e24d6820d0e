/*
 * Runs the command through popen and reads its output to the end before pclose waits for the exit
 * status.
 */
#include "tests/app/ExeRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace apptest {

ExeRun RunExe(const std::string& args) {
    const std::string cmd = std::string(ARROWTIME_EXE) + " " + args + " 2>/dev/null";
    // Returned as it is when the pipe cannot be opened.
    ExeRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace apptest
