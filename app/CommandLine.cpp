/*
 * Turns the argument list into the options of a headless or a windowed run, or into an exit code.
 * CLI11 stores flags as booleans and valued options as plain text in RawOptions; the checks then
 * refuse combinations that make no sense, convert the text to numbers and fill the result.
 * CheckCommon has to run before CheckHeadless and CheckWindowed, because the former uses the
 * options it filled and the latter copies from them. A failed check throws a Refusal, which
 * ParseCommandLine catches and prints, so a refused command line yields an exit code and no
 * options.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/engine/core/JsonText.h"

namespace app {
namespace {

// The option values as written: each is checked below, with a message that names the option.
struct RawOptions {
    bool headless = false, log = false, autoplay = false, windowed = false, fullscreen = false;
    // Optional text keeps an option that was not given apart from one given as an empty string:
    // the first leaves the default in place, the second is refused by the check of its value.
    std::optional<std::string> scene, seconds, frames, dt, settings, every, seed, size, content,
        script, screenshot, at, record, replay, from, until;
    std::vector<std::string> watch;
};

/// A reason the command line is refused.
struct Refusal {
    // Holds the bare message; ParseCommandLine adds the program name in front and the --help hint
    // after it.
    std::string text;
};

std::string Quoted(const std::string& value) {
    return fmt::format("\"{}\"", engine::Excerpt(value));
}

// Reads the value as a double from low to high, where lowOpen excludes low itself, and throws a
// Refusal otherwise. With low 0, the text "0" passes for --at (closed) and is refused for --every
// (open).
double Number(const std::string& option, const std::string& value, double low, double high,
              bool lowOpen, const char* unit) {
    double number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, ec] = std::from_chars(value.data(), end, number);
    const bool aboveLow = lowOpen ? number > low : number >= low;
    // std::from_chars stops at the first character it cannot use, so "10s" gives 10 with stop
    // short of the end and is refused. It also reads "inf" and "nan" as numbers, hence the
    // std::isfinite test.
    if (value.empty() || ec != std::errc() || stop != end || !std::isfinite(number) || !aboveLow ||
        number > high) {
        const std::string range = lowOpen ? fmt::format("above {} and at most {}", low, high)
                                          : fmt::format("from {} to {}", low, high);
        throw Refusal{
            fmt::format("{}: expected {} {}, not {}", option, unit, range, Quoted(value))};
    }
    return number;
}

// Integer counterpart of Number, with both bounds included. Both bounds must have the same type
// for Int to be deduced, which is why callers write 1LL or name the type.
template <typename Int>
Int Whole(const std::string& option, const std::string& value, Int low, Int high,
          const char* what) {
    Int number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, ec] = std::from_chars(value.data(), end, number);
    // A value too large for Int is reported through ec and leaves number at 0, so the range test
    // alone would not be enough where 0 is allowed. For an unsigned Int a minus sign is not
    // accepted, so "-1" is refused and does not wrap around.
    if (value.empty() || ec != std::errc() || stop != end || number < low || number > high) {
        throw Refusal{fmt::format("{}: expected {} from {} to {}, not {}", option, what, low, high,
                                  Quoted(value))};
    }
    return number;
}

// Splits at the first x: "1280x720" gives "1280" and "720". A second x stays in the height, so
// "1280x720x2" fails there, and a missing side fails as an empty number.
void Size(const std::string& value, int& width, int& height) {
    const auto x = value.find('x');
    const std::string refusal =
        fmt::format("--size: expected WIDTHxHEIGHT in pixels, each from 1 to {} (1280x720), not {}",
                    kMaxScreenSide, Quoted(value));
    if (x == std::string::npos) throw Refusal{refusal};
    try {
        width = Whole("--size", value.substr(0, x), 1, kMaxScreenSide, "a width");
        height = Whole("--size", value.substr(x + 1), 1, kMaxScreenSide, "a height");
    } catch (const Refusal&) {
        // Replaces the message about one side with the one that shows the whole expected form and
        // the whole value.
        throw Refusal{refusal};
    }
}

// An option that was not given passes; the refusal is for one given with an empty value.
void NotEmpty(const std::string& option, const std::optional<std::string>& value,
              const char* what) {
    if (value && value->empty()) throw Refusal{fmt::format("{}: expected {}", option, what)};
}

// A run's screenshot or replay must be writable before the run starts, not found unwritable at
// its end.
void WritableFile(const std::string& path, const char* option = "--screenshot",
                  const char* what = "a PNG file") {
    namespace fs = std::filesystem;
    // With an error code, fs::is_directory returns false for a path that does not exist and does
    // not throw, so a file yet to be created gets past the first test.
    std::error_code ec;
    const fs::path file(path);
    // A bare name such as "shot.png" has no parent path, so the current folder is the one tested.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (fs::is_directory(file, ec)) {
        throw Refusal{
            fmt::format("{}: {} is a folder; expected {} to write", option, Quoted(path), what)};
    }
    if (!fs::is_directory(folder, ec) || access(folder.c_str(), W_OK) != 0) {
        throw Refusal{
            fmt::format("{}: cannot write {}: {} is not a folder this "
                        "program may write to",
                        option, Quoted(path), Quoted(folder.string()))};
    }
}

// Options a mode would ignore are refused: the run would not do what was asked.
void RefuseIgnored(const RawOptions& raw) {
    // Throws, so the first conflict found ends the check and is the one reported.
    const auto refuse = [](const char* option, const char* why) {
        throw Refusal{fmt::format("{}: {}", option, why)};
    };
    if (raw.replay) {
        // A replay carries its own start, clock and input.
        constexpr const char* kRecorded = "does not combine with --replay (the replay holds it)";
        if (raw.scene) refuse("--scene", kRecorded);
        if (raw.script) refuse("--script", kRecorded);
        if (raw.autoplay) refuse("--autoplay", kRecorded);
        if (raw.seed) refuse("--seed", kRecorded);
        if (raw.dt) refuse("--dt", kRecorded);
        if (raw.size) refuse("--size", kRecorded);
        if (raw.settings)
            refuse("--settings",
                   "does not combine with --replay (a replay changes nothing stored)");
    }
    if (raw.headless) {
        constexpr const char* kWindowOnly = "only for a run in a window (a headless run has none)";
        if (raw.from) refuse("--from", kWindowOnly);
        if (raw.until) refuse("--until", kWindowOnly);
        if (raw.screenshot) refuse("--screenshot", kWindowOnly);
        if (raw.at) refuse("--at", kWindowOnly);
        if (raw.windowed) refuse("--windowed", kWindowOnly);
        if (raw.fullscreen) refuse("--fullscreen", kWindowOnly);
        // The checks below concern a run in a window, where --headless is absent.
        return;
    }
    constexpr const char* kHeadlessOnly =
        "only for a headless run (--headless); a window runs on the steady clock until closed";
    if (raw.dt) refuse("--dt", kHeadlessOnly);
    if (raw.seconds) refuse("--seconds", kHeadlessOnly);
    if (raw.frames) refuse("--frames", kHeadlessOnly);
    if (raw.log) refuse("--log", kHeadlessOnly);
    // Reached by window runs; a headless run with --at has already been refused above.
    if (raw.at && !raw.screenshot)
        refuse("--at", "gives the time of a --screenshot; there is none");
    constexpr const char* kReplayPart = "shows part of a --replay; there is none";
    if (raw.from && !raw.replay) refuse("--from", kReplayPart);
    if (raw.until && !raw.replay) refuse("--until", kReplayPart);
}

// Checks what both modes share and writes it to the headless options, which CheckWindowed later
// copies from. Options that were not given leave the fields as the caller set them.
void CheckCommon(const RawOptions& raw, HeadlessOptions& h) {
    NotEmpty("--scene", raw.scene, "the name of a scene of the scene list");
    NotEmpty("--settings", raw.settings, "a settings file, or :memory: for a throwaway store");
    NotEmpty("--content", raw.content, "the content folder (it holds project.json)");
    NotEmpty("--script", raw.script, "a script file, or - for standard input");
    NotEmpty("--screenshot", raw.screenshot, "a PNG file to write");
    if (raw.scene) h.scene = raw.scene;
    if (raw.settings) h.settings = *raw.settings;
    if (raw.content) h.contentRoot = *raw.content;
    if (raw.script) h.script = raw.script;
    NotEmpty("--replay", raw.replay, "a replay file to play");
    NotEmpty("--record", raw.record, "a replay file to write");
    if (raw.replay) h.replay = raw.replay;
    if (raw.record) {
        WritableFile(*raw.record, "--record", "a replay file");
        h.record = raw.record;
    }
    if (raw.seed) {
        h.seed = Whole<uint64_t>("--seed", *raw.seed, 0, UINT64_MAX, "a whole number");
        // Records that the seed was chosen, so that an explicit --seed 0 differs from no seed at
        // all.
        h.seedGiven = true;
    }
    if (raw.size) Size(*raw.size, h.width, h.height);
    h.watch = raw.watch;
    if (raw.every) {
        h.every = Number("--every", *raw.every, 0, kMaxRunSeconds, true, "seconds");
        if (raw.watch.empty()) throw Refusal{"--every: prints watched values; add a --watch PATH"};
    }
    h.autoplay = raw.autoplay;
}

// Handles the length and the frame step of a headless run; without --seconds and --frames the
// length is checked as kDefaultSeconds.
void CheckHeadless(const RawOptions& raw, HeadlessOptions& h) {
    if (raw.dt) h.dt = Number("--dt", *raw.dt, kMinDt, kMaxDt, false, "seconds per frame");
    if (raw.seconds)
        h.seconds = Number("--seconds", *raw.seconds, 0, kMaxRunSeconds, true, "seconds");
    if (raw.frames) h.frames = Whole("--frames", *raw.frames, 1LL, kMaxRunFrames, "a frame count");
    h.log = raw.log;
    const double seconds = h.seconds.value_or(HeadlessOptions::kDefaultSeconds);
    // Bounds the frame count that a time and a step imply: 600 s at 0.01 s per frame makes 60000
    // frames. With --frames the count was already held to the same limit by Whole. The division
    // relies on h.dt having been set first.
    if (!h.frames && seconds / h.dt > static_cast<double>(kMaxRunFrames)) {
        throw Refusal{fmt::format("--seconds {} at --dt {} makes more than {} frames", seconds,
                                  h.dt, kMaxRunFrames)};
    }
}

// Builds the window options from the values CheckCommon already checked, and converts the ones
// that belong to a window: --at, --from and --until.
WindowedOptions CheckWindowed(const RawOptions& raw, const HeadlessOptions& h) {
    WindowedOptions w;
    w.contentRoot = h.contentRoot;
    w.scene = h.scene;
    // No --settings: the player's own store.
    w.settings = raw.settings ? h.settings : "";
    w.fullscreen = raw.fullscreen;
    w.width = h.width;
    w.height = h.height;
    if (raw.screenshot) {
        WritableFile(*raw.screenshot);
        w.screenshot = raw.screenshot;
        w.screenshotAt = raw.at ? Number("--at", *raw.at, 0, kMaxRunSeconds, false, "seconds")
                                : WindowedOptions::kDefaultScreenshotAt;
    }
    w.seed = h.seed;
    w.seedGiven = h.seedGiven;
    w.autoplay = h.autoplay;
    // A replay on screen: the same script and watches as a headless run.
    w.script = h.script;
    w.watch = h.watch;
    w.every = h.every;
    w.record = h.record;
    w.replay = h.replay;
    if (raw.from) w.replayFrom = Number("--from", *raw.from, 0, kMaxRunSeconds, false, "seconds");
    if (raw.until)
        w.replayUntil = Number("--until", *raw.until, 0, kMaxRunSeconds, false, "seconds");
    // Compared when both ends are given; equal times pass, so --from 5 --until 5 is accepted.
    if (w.replayFrom && w.replayUntil && *w.replayUntil < *w.replayFrom)
        throw Refusal{"--until: comes before --from"};
    return w;
}

}  // namespace

// Returns the checked options, or the exit code to end with when the arguments are refused or ask
// for --help or --version. Help and version text goes to out, refusals go to err.
std::variant<CommandLine, int> ParseCommandLine(const std::vector<std::string>& args,
                                                const std::string& contentRoot, std::ostream& out,
                                                std::ostream& err) {
    CLI::App cli{"Arrowtime: a first-person archery game", "arrowtime"};
    cli.set_version_flag("--version", std::string("arrowtime ") + ARROWTIME_VERSION);
    RawOptions raw;
    // Registers an option that takes a value and stores its text unconverted. The callback keeps a
    // reference to the field and runs during cli.parse, so raw must outlive the parsing. The
    // returned option lets a later one exclude it.
    const auto value = [&cli](const char* name, std::optional<std::string>& into,
                              const char* help) {
        return cli.add_option_function<std::string>(
            name, [&into](const std::string& v) { into = v; }, help);
    };
    cli.add_flag("--headless", raw.headless, "Run without window or sound on the manual clock");
    value("--scene", raw.scene, "Start at this scene (by name); default: scene 0");
    auto* seconds =
        value("--seconds", raw.seconds, "Headless: run this many seconds of real time (600)");
    // CLI11 itself refuses --frames together with --seconds, so the later checks meet at most one
    // of the two.
    value("--frames", raw.frames, "Headless: run this many frames")->excludes(seconds);
    value("--dt", raw.dt, "Headless: seconds per frame (default 1/60)");
    value("--settings", raw.settings, "Settings file; :memory: for a throwaway store");
    cli.add_flag("--log", raw.log, "Headless: print diagnostic lines as JSON lines");
    cli.add_option("--watch", raw.watch, "Print this value (repeatable)");
    value("--every", raw.every, "Print watched values every S seconds of real time");
    value("--seed", raw.seed, "Seed of the random generator");
    value("--size", raw.size, "Screen size WxH");
    value("--content", raw.content,
          "Content folder (holds project.json); default: $ARROWTIME_CONTENT, else "
          "share/arrowtime of the installed tree");
    value("--script", raw.script, "Timed input commands from FILE (- for stdin)");
    cli.add_flag("--autoplay", raw.autoplay,
                 "Play the level of --scene by itself (headless: prints a JSON line per shot and "
                 "the outcome)");
    auto* windowed = cli.add_flag("--windowed", raw.windowed, "Open in a window (the default)");
    cli.add_flag("--fullscreen", raw.fullscreen, "Open fullscreen (F11 or Alt+Enter toggles)")
        ->excludes(windowed);
    value("--screenshot", raw.screenshot,
          "Write the frame at --at seconds to this PNG and quit (fixed 1/60 s frames)");
    value("--at", raw.at, "Time of the --screenshot frame, s of real time (default 2)");
    value("--record", raw.record, "Write the run's replay to FILE at its end");
    value("--from", raw.from, "With --replay in a window: show it from S s of its real time");
    value("--until", raw.until, "With --replay in a window: end it at S s of its real time");
    value("--replay", raw.replay,
          "Play the replay in FILE (headless: exactly its frames unless --seconds or --frames)");

    // CLI11 reads a vector of arguments from its back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions too; for those cli.exit prints the text
        // and returns 0, which becomes kExitOk. Other parse errors become kExitBadInput.
        return cli.exit(e, out, err) == 0 ? kExitOk : kExitBadInput;
    }

    CommandLine line;
    line.headless = raw.headless;
    // Set before CheckCommon, which replaces it when --content is given.
    line.headlessOptions.contentRoot = contentRoot;
    try {
        // Conflicts come before values: --headless --at abc is told that --at belongs to a window,
        // not that abc is no number.
        RefuseIgnored(raw);
        CheckCommon(raw, line.headlessOptions);
        if (raw.headless) {
            CheckHeadless(raw, line.headlessOptions);
        } else {
            line.windowedOptions = CheckWindowed(raw, line.headlessOptions);
        }
    } catch (const Refusal& refusal) {
        err << "arrowtime: " << refusal.text << "\nRun with --help for more information.\n";
        return kExitBadInput;
    }
    // A headless run leaves windowedOptions at its defaults, so headless tells the caller which
    // set to use.
    return line;
}

}  // namespace app
