// arrowtime: the game. Without flags it opens a window at the start-up scene; --headless runs
// without window or sound on the manual clock (tests, level checks, acceptance runs).
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/WindowedRun.h"

namespace {

std::string DefaultContentRoot() {
    if (const char* env = std::getenv("ARROWTIME_CONTENT"); env && *env) return env;
    return std::string(ARROWTIME_SOURCE_DIR) + "/content";
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseCommandLine(args, DefaultContentRoot(), std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const app::CommandLine& line = std::get<app::CommandLine>(parsed);
    if (line.headless) return app::RunHeadless(line.headlessOptions, std::cout, std::cerr);
    if (!HasDisplay()) {
        std::cerr << "arrowtime: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run without a window with `arrowtime --headless --autoplay --scene L1`, "
                     "or under a virtual display with `xvfb-run arrowtime`\n";
        return 1;
    }
    return app::RunWindowed(line.windowedOptions);
}
