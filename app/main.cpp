// arrowtime: the game. Without flags it opens a window at the start-up scene; --headless runs
// without window or sound on the manual clock (tests, level checks, acceptance runs).
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentRoot.h"
#include "app/HeadlessRun.h"
#include "app/WindowedRun.h"

namespace {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // $ARROWTIME_CONTENT, else the installed tree's data folder (or the build tree's link);
    // --content overrides both.
    std::string noContent;
    const std::string contentRoot = app::DefaultContentRoot(noContent);
    auto parsed = app::ParseCommandLine(args, contentRoot, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const app::CommandLine& line = std::get<app::CommandLine>(parsed);
    if (line.headlessOptions.contentRoot.empty()) {
        std::cerr << noContent << '\n';
        return app::kExitLoadFailed;
    }
    if (line.headless) return app::RunHeadless(line.headlessOptions, std::cout, std::cerr);
    if (!HasDisplay()) {
        std::cerr << "arrowtime: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run without a window with `arrowtime --headless --autoplay --scene L1`, "
                     "or under a virtual display with `xvfb-run arrowtime`\n";
        return 1;
    }
    return app::RunWindowed(line.windowedOptions);
}
