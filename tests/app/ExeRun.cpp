/*
 * Runs the game through a shell, collects what it prints, and turns the JSON lines of a scripted
 * run into records that tests can query. PlayScript writes the script to a temporary file, hands
 * it to RunExe and sorts each timed line into log or samples. The queries scan those lists from
 * the front, so their answers depend on the order in which the game printed.
 */
#include "tests/app/ExeRun.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace apptest {

ExeRun RunExe(const std::string& args, const std::string& prefix) {
    ExeRun r{-1, "", ""};
    char errName[] = "/tmp/arrowtime-stderr-XXXXXX";
    const int errFile = mkstemp(errName);
    if (errFile < 0) return r;
    close(errFile);
    // popen reads a single stream, so standard error goes to the temporary file. Arguments are
    // joined unquoted; the shell splits them.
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

int ScriptRun::Count(const std::string& text) const {
    int n = 0;
    for (const Line& line : log) n += line.text.find(text) != std::string::npos;
    return n;
}

double ScriptRun::FirstTime(const std::string& text) const {
    for (const Line& line : log) {
        if (line.text.find(text) != std::string::npos) return line.t;
    }
    return -1;
}

nlohmann::json ScriptRun::At(double t) const {
    for (const Sample& s : samples) {
        // The tolerance absorbs rounding in printed times: At(0.3) accepts a sample at 0.2999995.
        if (s.t >= t - 1e-6) return s.values;
    }
    return nullptr;
}

ScriptRun PlayScript(const std::string& script, const std::string& options) {
    char path[] = "/tmp/arrowtime-script-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::ofstream(path) << script;
    const ExeRun run = RunExe(std::string("--headless --log --script ") + path + " " + options);
    std::remove(path);
    ScriptRun played;
    played.status = run.status;
    played.out = run.out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a line that is not JSON yields a discarded value, which is no
        // object and is skipped below.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("t")) continue;
        if (j.contains("log"))
            played.log.push_back({j["t"].get<double>(), j["log"].get<std::string>()});
        if (j.contains("values")) played.samples.push_back({j["t"].get<double>(), j["values"]});
    }
    return played;
}

}  // namespace apptest
