#pragma once
// The executable's command line: every option read, checked and turned into the options of a
// headless or a windowed run. A value out of its range, a malformed one, or an option the chosen
// mode would ignore is an error naming the option and what it accepts (exit status 2), never a
// run that silently does something else.

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/WindowedRun.h"

namespace app {

/// The most frames a headless run may have (given with --frames, or --seconds over --dt).
inline constexpr long long kMaxRunFrames = 1'000'000'000;
/// --dt accepts seconds per frame from kMinDt to kMaxDt.
inline constexpr double kMinDt = 1e-5;
inline constexpr double kMaxDt = 1;
/// --seconds, --every and --at accept at most this many seconds.
inline constexpr double kMaxRunSeconds = 1e6;
/// --size accepts widths and heights from 1 to this many pixels.
inline constexpr int kMaxScreenSide = 16384;

/// What the command line asks for: a headless run or a windowed one.
struct CommandLine {
    bool headless = false;
    HeadlessOptions headlessOptions;
    WindowedOptions windowedOptions;
};

/// Reads `args` (without the program name). On success the run to make; otherwise the status to
/// exit with at once: 0 after --help or --version (printed to `out`), 2 for a bad command line
/// (the reason printed to `err`). `contentRoot` is the content folder when --content is absent.
std::variant<CommandLine, int> ParseCommandLine(const std::vector<std::string>& args,
                                                const std::string& contentRoot, std::ostream& out,
                                                std::ostream& err);

}  // namespace app
