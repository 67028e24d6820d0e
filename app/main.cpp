// arrowtime: the game. Without flags it opens a window at the start-up scene; --headless runs
// without window or sound on the manual clock (tests, level checks, acceptance runs).
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "app/ContentRoot.h"
#include "app/HeadlessRun.h"
#include "app/WindowedRun.h"

int main(int argc, char** argv) {
    CLI::App cli{"Arrowtime: a first-person archery game", "arrowtime"};
    cli.set_version_flag("--version", std::string("arrowtime ") + ARROWTIME_VERSION);

    app::HeadlessOptions h;
    bool headless = false;
    std::string scene, size;
    double seconds = 0;
    long long frames = 0;
    double every = 0;
    uint64_t seed = 0;

    cli.add_flag("--headless", headless, "Run without window or sound on the manual clock");
    cli.add_option("--scene", scene, "Start at this scene (by name); default: scene 0");
    auto* secondsOpt = cli.add_option("--seconds", seconds,
                                      "Headless: run this many seconds of real time (default 600)");
    auto* framesOpt =
        cli.add_option("--frames", frames, "Headless: run this many frames")->excludes(secondsOpt);
    cli.add_option("--dt", h.dt, "Headless: seconds per frame (default 1/60)");
    cli.add_option("--settings", h.settings, "Settings file; :memory: for a throwaway store");
    cli.add_flag("--log", h.log, "Headless: print diagnostic lines as JSON lines");
    cli.add_option("--watch", h.watch, "Print this value as JSON lines (repeatable)");
    auto* everyOpt =
        cli.add_option("--every", every, "Print watched values every S seconds of real time");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--size", size, "Screen size WxH");
    cli.add_option("--content", h.contentRoot,
                   "Content folder (holds project.json); default: $ARROWTIME_CONTENT, else "
                   "share/arrowtime of the installed tree");
    std::string script;
    auto* scriptOpt =
        cli.add_option("--script", script, "Timed input commands from FILE (- for stdin)");
    cli.add_flag("--autoplay", h.autoplay,
                 "Play the level of --scene by itself (headless: prints a JSON line per shot and "
                 "the outcome)");
    bool windowed = false, fullscreen = false;
    auto* windowedOpt = cli.add_flag("--windowed", windowed, "Open in a window (the default)");
    cli.add_flag("--fullscreen", fullscreen, "Open fullscreen (F11 or Alt+Enter toggles)")
        ->excludes(windowedOpt);
    std::string screenshot;
    double screenshotAt = 2.0;
    auto* screenshotOpt = cli.add_option(
        "--screenshot", screenshot,
        "Write the frame at --at seconds to this PNG and quit (fixed 1/60 s frames)");
    cli.add_option("--at", screenshotAt,
                   "Time of the --screenshot frame, s of real time (default 2)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : app::kExitBadInput;
    }

    if (h.contentRoot.empty()) {
        std::string error;
        h.contentRoot = app::DefaultContentRoot(error);
        if (h.contentRoot.empty()) {
            std::cerr << error << '\n';
            return app::kExitLoadFailed;
        }
    }
    if (!scene.empty()) h.scene = scene;
    if (*scriptOpt) h.script = script;
    if (*secondsOpt) h.seconds = seconds;
    if (*framesOpt) h.frames = frames;
    if (*everyOpt) h.every = every;
    if (*seedOpt) {
        h.seed = seed;
        h.seedGiven = true;
    }
    if (!size.empty()) {
        int w = 0, hh = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &hh) != 2 || w <= 0 || hh <= 0) {
            std::cerr << "--size: expected WIDTHxHEIGHT, e.g. 1280x720\n";
            return app::kExitBadInput;
        }
        h.width = w;
        h.height = hh;
    }

    if (headless) return app::RunHeadless(h, std::cout, std::cerr);

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::cerr << "arrowtime: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run without a window with `arrowtime --headless --autoplay --scene L1`, "
                     "or under a virtual display with `xvfb-run arrowtime`\n";
        return 1;
    }
    app::WindowedOptions w;
    w.contentRoot = h.contentRoot;
    w.scene = h.scene;
    w.settings =
        h.settings == ":memory:" && !cli.get_option("--settings")->count() ? "" : h.settings;
    w.fullscreen = fullscreen;
    w.width = h.width;
    w.height = h.height;
    if (*screenshotOpt) {
        w.screenshot = screenshot;
        w.screenshotAt = screenshotAt;
    }
    w.seed = h.seed;
    w.seedGiven = h.seedGiven;
    w.autoplay = h.autoplay;
    w.script = h.script;
    w.watch = h.watch;
    w.every = h.every;
    return app::RunWindowed(w);
}
