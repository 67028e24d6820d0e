#include "tests/app/ExeRun.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace apptest {

ExeRun RunExe(const std::string& args, const std::string& prefix) {
    ExeRun r{-1, "", ""};
    char errName[] = "/tmp/arrowtime-stderr-XXXXXX";
    const int errFile = mkstemp(errName);
    if (errFile < 0) return r;
    close(errFile);
    const std::string cmd =
        prefix + " " + std::string(ARROWTIME_EXE) + " " + args + " 2>" + errName;
    FILE* p = popen(cmd.c_str(), "r");
    if (p) {
        std::array<char, 4096> buf{};
        while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
        const int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(errName, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    unlink(errName);
    return r;
}

}  // namespace apptest
