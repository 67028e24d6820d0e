#pragma once
// Where the game finds its content when the command line does not say: $ARROWTIME_CONTENT,
// else the share/arrowtime folder that travels with the executable, so an installed tree
// works wherever its prefix is moved and no build path is compiled into the game.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// The content folders tried for an executable in `executableDir`, in order: the installed
/// layout (from the binary folder to the data folder, `PREFIX/bin/../share/arrowtime` unless the
/// build names other install folders), then the build tree's (`share/arrowtime` beside the
/// binary, a link to the source content made when the build is configured).
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDir);

/// The first candidate that holds a project.json; empty, with `error` naming the folders
/// looked in and the two ways to say where the content is, when none does.
std::filesystem::path FindContentRoot(const std::filesystem::path& executableDir,
                                      std::string& error);

/// $ARROWTIME_CONTENT when set, else FindContentRoot for the running executable.
std::string DefaultContentRoot(std::string& error);

}  // namespace app
